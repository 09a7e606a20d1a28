/*
 * Edits region, type and groups of the holders of one date in table cells and stores the
 * differences. The constructor reads the reference lists, then doInit() wires the search field and
 * calls setEditDetailTable(), which reads all matching holders into rows and shows the first page;
 * onReachedBottom() adds table rows from the same list without a new query. Table row i stands for
 * rows[i] throughout: fillRow() draws from it, and save() compares the boxes with it to find what
 * changed. After a successful store the new values go back into rows.
 */
#include "forms/datamanage/editdetailformlo_editdetail.h"

#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbhealth.h"
#include "forms/causemessage.h"
#include "forms/holdertablink.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/elidedlinklabel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMorePerPage = 15;
// The order is that of the table's columns and of the width shares in resizeEditDetailTable().
// From CertificateId on the columns are hidden, and Columns is their number.
enum Column { Rank, Name, Count, Ratio, Address, Region, Type, Groups, CertificateId, Date, AccountName, HolderId, Columns };

// Splits a comma-joined text into a set, so that order and repeats do not matter: "A,B" and "B,A"
// are equal. Empty text gives an empty set, where split() alone would give one empty name.
QSet<QString> nameSet(const QString &joined)
{
    const QStringList names = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
    return QSet<QString>(names.cbegin(), names.cend());
}

// A box in a table cell: the shared combo look, the style's item height and a plain popup.
void styleCellBox(QComboBox *box)
{
    box->setStyleSheet(CheckboxCombo::comboStyleSheet());
    box->setItemDelegate(new QStyledItemDelegate(box));
    QWidget *popup = box->view()->window();
    popup->setWindowFlags(popup->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

// A single-choice box of the names; a stored value that is not one of them (several types, a
// region outside the list, no region) is offered first, so that the box shows what is stored
// and a save keeps it.
QComboBox *choiceBox(const QStringList &names, const QString &current, QWidget *parent)
{
    auto *box = new CComboBox(parent);
    styleCellBox(box);
    box->addItems(names);
    // An empty stored type becomes an empty first entry this way, which save() refuses for as long
    // as it stays chosen.
    if (!names.contains(current))
        box->insertItem(0, current);
    box->setCurrentIndex(box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // A text cut with "…" is whole in the tooltip, whatever is chosen.
    box->setToolTip(current);
    QObject::connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    return box;
}

QTableWidgetItem *textCell(const QString &text, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    item->setToolTip(text);
    return item;
}
} // namespace

EditDetail::EditDetail(const QString &d, QTabWidget *tabs) : tabWidget(tabs), date(d)
{
    LOG_START("Param:%s", d.toUtf8().constData());
    setObjectName(QStringLiteral("EditDetail"));
    resize(882, 425);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *layout = new QVBoxLayout(background);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 3, 0, 5);
    txtSearchArea = new QLineEdit(background);
    txtSearchArea->setObjectName(QStringLiteral("txtSearchArea"));
    txtSearchArea->setFixedSize(300, 32);
    searchRow->addWidget(txtSearchArea);
    searchRow->addStretch();
    layout->addLayout(searchRow);

    twEditDetail = new COMTableWidget(background);
    twEditDetail->setObjectName(QStringLiteral("twEditDetail"));
    twEditDetail->setMinimumSize(842, 290);
    layout->addWidget(twEditDetail, 8);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 10, 0, 0);
    lblShowCount = new QLabel(QStringLiteral("显示至第XXX条/共XXXXX条数据"), background);
    lblShowCount->setObjectName(QStringLiteral("lblShowCount"));
    bottom->addWidget(lblShowCount);
    bottom->addStretch();
    pBtnOK = new QPushButton(QStringLiteral("确    定"), background);
    pBtnOK->setObjectName(QStringLiteral("pBtnOK"));
    pBtnOK->setFixedSize(100, 32);
    bottom->addWidget(pBtnOK);
    layout->addLayout(bottom, 1);
    connect(pBtnOK, &QPushButton::clicked, this, &EditDetail::on_pBtnOK_clicked);

    // All three lists must be read before doInit(), whose first fill builds the boxes from them.
    // The first call also creates sql, which the check below uses.
    getHolderTypeMap();
    getHolderGroupMap();
    getRegionList();
    // The type and region reference tables are never empty; an empty list is a failed read.
    referenceListsRead = sql->lastError().isEmpty() && !holderTypeMap.isEmpty() && !regionNames.isEmpty();
    doInit();
    twEditDetail->installEventFilter(this);
    LOG_END("%s", "");
}

EditDetail::~EditDetail()
{
    qDeleteAll(rows);
    delete sql;
}

void EditDetail::getHolderTypeMap()
{
    if (!sql)
        sql = new dbeditdetail;
    holderTypeMap = sql->getHolderTypeMap();
}

void EditDetail::getHolderGroupMap()
{
    if (!sql)
        sql = new dbeditdetail;
    // Starts empty so that a group no longer in the list disappears. Boxes already in the table
    // are not touched here; setEditDetailTable() builds new ones.
    groupMap.clear();
    for (const auto &group : sql->getHolderGroupList())
        groupMap.insert(group.first, group.second);
}

void EditDetail::getRegionList() { regionNames = dbRegionTable::getRegionNameList(); }

void EditDetail::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    txtSearchArea->setStyleSheet(QSS_LINE_EDIT);
    txtSearchArea->setPlaceholderText(QStringLiteral("股东名称查询"));
    auto *searchButton = new QToolButton(txtSearchArea);
    searchButton->setObjectName(QStringLiteral("btnSearch"));
    searchButton->setFixedSize(16, txtSearchArea->sizeHint().height());
    searchButton->setFocusPolicy(Qt::NoFocus);
    searchButton->setCursor(Qt::PointingHandCursor);
    searchButton->setAutoRaise(true);
    searchButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *searchLayout = new QHBoxLayout(txtSearchArea);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addStretch();
    searchLayout->addWidget(searchButton);
    // The right margin equals the button's width of 16, so typed text does not run under it.
    txtSearchArea->setTextMargins(0, 1, 16, 1);
    connect(searchButton, &QToolButton::clicked, this, &EditDetail::doSearch);

    initEditDetailTable();
    lblShowCount->setStyleSheet(QStringLiteral("color:rgb(85,85,85);"));
    pBtnOK->setStyleSheet(QSS_BUTTON_BLUE);
    pBtnOK->setCursor(Qt::PointingHandCursor);
    if (!sql)
        sql = new dbeditdetail;
    setEditDetailTable();

    setFontStyle();
    connect(txtSearchArea, &QLineEdit::textChanged, this, &EditDetail::setFontStyle);
    connect(txtSearchArea, &QLineEdit::returnPressed, this, &EditDetail::doSearch);
    connect(twEditDetail, &COMTableWidget::reachedBottom, this, &EditDetail::onReachedBottom);
}

void EditDetail::initEditDetailTable()
{
    QTableWidget *t = twEditDetail;
    t->setColumnCount(Columns);
    t->setHorizontalHeaderLabels({QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("持股数量(股)"),
                                  QStringLiteral("持股比例(%)"), QStringLiteral("股东地址"), QStringLiteral("股东地域"),
                                  QStringLiteral("股东性质"), QStringLiteral("股东分组")});
    setupListTable(t);
    t->horizontalHeader()->setFixedHeight(32);
    t->horizontalHeader()->setDefaultSectionSize(10);
    // The hidden cells carry the holder's keys along with the row, for save() to read back.
    for (int c = CertificateId; c < Columns; ++c)
        t->setColumnHidden(c, true);
}

QString EditDetail::countText() const
{
    return shownCountText(shown, total);
}

void EditDetail::updateCountLabel() { lblShowCount->setText(countText()); }

// Reads the holders that match the date and the search text and starts the paging again. Success
// discards the old rows along with choices not yet stored; a failed read leaves table, rows and
// counters as they were.
void EditDetail::setEditDetailTable()
{
    const dbhealth::ReadWatch reading;
    QList<QCOM_EditDetailItem *> found = sql->selectEditDetailList(date, txtSearchArea->text());
    if (reading.failed()) {
        // A search that could not be read found nothing: the rows shown stay with what was typed
        // into them, and a table that shows none says so instead of "共0条" (the failure is told).
        qDeleteAll(found);
        if (twEditDetail->rowCount() == 0)
            lblShowCount->setText(getMessageText(QStringLiteral("E0130")));
        LOG_PROCESS("%s", "not read");
        return;
    }
    twEditDetail->clearContents();
    twEditDetail->setRowCount(0);
    // rows owns its items. From here on rows and table change together; sorting or removing table
    // rows alone would make save() compare a holder with another one's stored values.
    qDeleteAll(rows);
    rows = found;
    total = rows.size();
    pageSize = getPageRowCount();
    // A total equal to the page size counts as not all shown: with 40 of 40, the next
    // onReachedBottom() finds 55 > 40, adds no row and only then sets allShown.
    allShown = total < pageSize;
    shown = allShown ? total : pageSize;
    updateCountLabel();
    twEditDetail->setRowCount(shown);
    fillRows(0, shown);
    if (shown > 0)
        twEditDetail->selectRow(0);
}

// Grows the table by kMorePerPage rows, or by what is left. With 60 holders and 40 rows shown the
// first call gives 55; the second finds 70 > 60, shows 60 and sets allShown, after which further
// calls return at once.
void EditDetail::onReachedBottom()
{
    const int n = twEditDetail->rowCount();
    if (n == 0 || allShown)
        return;
    if (n + kMorePerPage <= total) {
        shown = n + kMorePerPage;
    } else {
        shown = total;
        allShown = true;
    }
    twEditDetail->setRowCount(shown);
    updateCountLabel();
    // Only the new rows are drawn, so choices made in the rows above survive the scrolling.
    fillRows(n, shown);
}

void EditDetail::fillRows(int from, int to)
{
    for (int row = from; row < to; ++row)
        fillRow(row);
}

void EditDetail::fillRow(int row)
{
    const QCOM_EditDetailItem *r = rows.at(row);
    QTableWidget *t = twEditDetail;
    t->setRowHeight(row, 30);
    t->setItem(row, Rank, textCell(r->currentRank, Qt::AlignCenter));

    auto *nameHolder = new QWidget(t);
    // The rule names the holder alone: unscoped, it would reach the name's tooltip too, which a
    // screen without compositing then shows as a black box.
    nameHolder->setObjectName(QStringLiteral("nameHolder"));
    nameHolder->setStyleSheet(QStringLiteral("QWidget#nameHolder{background-color:transparent;}"));
    auto *nameLayout = new QHBoxLayout(nameHolder);
    nameLayout->setContentsMargins(1, 1, 1, 1);
    auto *link = new ElidedLinkLabel(makeHolderLink(r->certificateId, r->accountName, r->holderId), r->accountName,
                                     nameHolder);
    nameLayout->addWidget(link);
    connect(link, &QLabel::linkActivated, this, &EditDetail::openHolderInfoTab);
    t->setCellWidget(row, Name, nameHolder);

    QTableWidgetItem *count = textCell(formatThousands(r->totalCount), Qt::AlignRight);
    // Replaces the tooltip textCell() set, so that the number can also be read as it is stored.
    count->setToolTip(r->totalCount);
    t->setItem(row, Count, count);
    t->setItem(row, Ratio, textCell(r->totalRatio, Qt::AlignRight));
    t->setItem(row, Address, textCell(r->currentAddress, Qt::AlignLeft));

    t->setCellWidget(row, Region, choiceBox(regionNames, r->regionName, t));
    t->setCellWidget(row, Type, choiceBox(holderTypeMap.values(), r->holderTypeName, t));

    auto *groups = new CheckboxCombo(groupMap);
    styleCellBox(groups);
    groups->setCurrentText(r->groupName);
    groups->setCheckStateByText();
    // The line edit gets the stored text last, because save() reads the groups from there and an
    // untouched row must compare equal to what is stored.
    groups->lineEdit()->setText(r->groupName);
    groups->setToolTip(r->groupName);
    t->setCellWidget(row, Groups, groups);

    // save() dereferences the key cells unchecked, so each row in the table must have passed
    // through here.
    t->setItem(row, CertificateId, new QTableWidgetItem(r->certificateId));
    t->setItem(row, Date, new QTableWidgetItem(r->currentAnalyzeDate));
    t->setItem(row, AccountName, new QTableWidgetItem(r->accountName));
    t->setItem(row, HolderId, new QTableWidgetItem(r->holderId));
}

QComboBox *EditDetail::regionBox(int row) const { return qobject_cast<QComboBox *>(twEditDetail->cellWidget(row, Region)); }

QComboBox *EditDetail::typeBox(int row) const { return qobject_cast<QComboBox *>(twEditDetail->cellWidget(row, Type)); }

CheckboxCombo *EditDetail::groupBox(int row) const
{
    return qobject_cast<CheckboxCombo *>(twEditDetail->cellWidget(row, Groups));
}

void EditDetail::doSearch() { setEditDetailTable(); }

void EditDetail::setFontStyle()
{
    QFont font = txtSearchArea->font();
    font.setItalic(txtSearchArea->text().isEmpty());
    txtSearchArea->setFont(font);
}

void EditDetail::openHolderInfoTab(const QString &sInfo) { openHolderTab(tabWidget, sInfo, date); }

// Works in passes: check the types of all rows, collect the changed ones, write them in one call,
// then take the written values over into rows. An early return comes before the write and leaves
// rows untouched.
int EditDetail::save()
{
    LOG_START("Param:%s", date.toUtf8().constData());
    // Holders that have not been scrolled into the table have no boxes; they are neither checked
    // nor written.
    const int placed = twEditDetail->rowCount();
    if (!referenceListsRead) {
        LOG_END("Return:%s", "reference lists not read");
        return -1;
    }
    // One row without a type refuses the whole save, before anything is collected.
    for (int row = 0; row < placed; ++row) {
        if (typeBox(row)->currentText().isEmpty()) {
            showError(QStringLiteral("E0020"), QString(), QString(), this);
            return 2;
        }
    }
    if (placed == 0)
        return 0;

    // Only rows the user changed are written, and of those only the parts that changed: a row
    // left alone keeps its stored types, groups and region exactly as they are.
    std::vector<QCOM_EditDetailItem> edited;
    // Runs parallel to edited: editedRows[i] is the table row edited[i] was taken from.
    QList<int> editedRows;
    for (int row = 0; row < placed; ++row) {
        const QCOM_EditDetailItem *stored = rows.at(row);
        QCOM_EditDetailItem r;
        r.certificateId = twEditDetail->item(row, CertificateId)->text();
        r.accountName = twEditDetail->item(row, AccountName)->text();
        r.holderId = twEditDetail->item(row, HolderId)->text();
        r.currentAnalyzeDate = date;
        r.holderTypeName = typeBox(row)->currentText();
        r.groupName = groupBox(row)->lineEdit()->text();
        r.regionName = regionBox(row)->currentText();
        // The bits add up: a new type and a new region give TypesChanged | RegionChanged, and
        // GroupsChanged stays clear.
        r.changes = 0;
        if (r.holderTypeName != stored->holderTypeName)
            r.changes |= QCOM_EditDetailItem::TypesChanged;
        // Compared as sets, because ticking the same groups in another order is no change.
        if (nameSet(r.groupName) != nameSet(stored->groupName))
            r.changes |= QCOM_EditDetailItem::GroupsChanged;
        if (r.regionName != stored->regionName)
            r.changes |= QCOM_EditDetailItem::RegionChanged;
        if (r.changes) {
            edited.push_back(r);
            editedRows << row;
        }
    }
    // Nothing changed counts as stored, so OK answers with the same message as after a write.
    if (edited.empty()) {
        LOG_END("%s", "");
        return 1;
    }
    // The addresses are taken only now that edited is complete; push_back() may move the elements
    // and would leave earlier pointers dangling.
    QList<QCOM_EditDetailItem *> pointers;
    for (QCOM_EditDetailItem &r : edited)
        pointers << &r;
    // Any result but 1 leaves rows alone, so the same changes are found and tried again with the
    // next OK.
    const int result = sql->updateExecutivesPositionNameAndHolderType(pointers, holderTypeMap, groupMap);
    if (result == 1) {
        // What is stored now is the reference for the next save.
        for (int i = 0; i < editedRows.size(); ++i) {
            QCOM_EditDetailItem *stored = rows[editedRows.at(i)];
            stored->holderTypeName = edited[size_t(i)].holderTypeName;
            stored->groupName = edited[size_t(i)].groupName;
            stored->regionName = edited[size_t(i)].regionName;
        }
    }
    LOG_END("%s", "");
    return result;
}

void EditDetail::on_pBtnOK_clicked()
{
    // A result of 2 gets no message, as save() has shown one. Only -1 asks sql for a failure kind;
    // 0 means there were no rows.
    const int result = save();
    if (result == 1)
        showInformation(QStringLiteral("I0018"), QString(), QString(), this);
    else if (result == 0 || result == -1)
        causemessage::showStoreFailure(result == -1 ? sql->failureKind() : dbfailure::Kind::None, QStringLiteral("保存"),
                                       QStringLiteral("I0019"), QString(), this);
}

bool EditDetail::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: returning false lets the table handle its own resize as well.
    if (watched == twEditDetail && event->type() == QEvent::Resize) {
        resizeEditDetailTable();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void EditDetail::resizeEditDetailTable()
{
    const int w = twEditDetail->width();
    // Shares for Rank to Type in enum order. They add up to 0.88, which leaves 0.12 of the width
    // for Groups, whose width is not set here.
    const double shares[] = {0.06, 0.22, 0.12, 0.10, 0.16, 0.10, 0.12};
    for (int c = 0; c < int(std::size(shares)); ++c)
        twEditDetail->setColumnWidth(c, int(w * shares[c]));
    // Header (32) plus 2 plus whole rows only, so that no row is ever cut at the bottom; the cut
    // height maps onto itself, so the resize this causes changes nothing more.
    const int h = twEditDetail->height();
    // With a height of 400, (400 - 32) / 30 is 12 whole rows and the table is resized to 34 + 360
    // = 394. The resize event brings 394 back here, which gives 394 again and ends the recursion.
    if (h > 34) {
        const int whole = 34 + 30 * ((h - 32) / 30);
        if (whole != h)
            twEditDetail->resize(w, whole);
    }
}
