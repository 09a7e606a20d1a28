/*
 * Edits the name and members of one group on a working copy. memberList is that copy and row i of
 * the table shows its entry i, so each removal changes the list and then rebuilds the rows.
 * Removals reach the stored group only when on_tBtnSave_clicked writes the whole list. Adding
 * members goes through the scratch selection: the list is stored there, the picker runs, and
 * setSearchList(true) reads the result back. m_membersRead guards the save against a group that
 * was not read.
 */
#include "forms/groups/groupmanagepopform.h"

#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbhealth.h"
#include "app/dialogrunner.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/addgroupholderpopform.h"
#include "forms/groups/groupdialogkit.h"
#include "framer/comwidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// The order matches the nine headers given to setUpListTable, and groupkit relies on the check box
// being column 0. The last two columns are hidden.
enum { ColCheck = 0, ColNo, ColName, ColCount, ColRatio, ColTypes, ColAction, ColCertificate, ColHolderId };
}

groupManagePopForm::groupManagePopForm(const QString &group, const QString &day, QWidget *parent)
    : DraggablePopup(parent), groupId(group), date(day), m_db(new dbGroupManagePop)
{
    LOG_START("Param:%s,%s", group.toUtf8().constData(), day.toUtf8().constData());
    QWidget *body = setUpBody({950, 560}, "backgroundWidget");
    auto *lblTitle = placed<QLabel>(body, "lblTitle", {1, 0, 928, 40});
    auto *btnClose = placed<QToolButton>(body, "btnClose", {890, 5, 30, 30});
    auto *lblGroupName = placed<QLabel>(body, "lblGroupName", {20, 55, 61, 32});
    lineEditGroupName = placed<QLineEdit>(body, "lineEditGroupName", {86, 55, 581, 32});
    btnDelGroupHolder = placed<QToolButton>(body, "btnDelGroupHolder", {700, 55, 100, 32});
    btnAddGroupHolder = placed<QToolButton>(body, "btnAddGroupHolder", {810, 55, 100, 32});
    twHolderList = placed<COMTableWidget>(body, "twHolderList", {20, 101, 890, 334});
    cbxAllSelect = placed<QCheckBox>(body, "cbxAllSelect", {39, 440, 71, 30});
    lblInfo = placed<QLabel>(body, "lblInfo", {120, 440, 261, 30});
    auto *endWidget = placed<QWidget>(body, "endWidget", {1, 479, 928, 60});
    auto *tBtnSave = placed<QToolButton>(endWidget, "tBtnSave", {343, 14, 100, 32});
    auto *tBtnCancel = placed<QToolButton>(endWidget, "tBtnCancel", {484, 14, 100, 32});
    btnClose->raise();
    // Connects the on_..._clicked slots by object name, so the buttons have to exist already.
    QMetaObject::connectSlotsByName(this);

    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("编辑分组"));
    lblTitle->setText(QStringLiteral("编辑分组"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblGroupName->setText(QStringLiteral("分组名称"));
    lblGroupName->setStyleSheet(QSS_LABEL);
    lineEditGroupName->setStyleSheet(QSS_LINE_EDIT);
    btnDelGroupHolder->setText(QStringLiteral("删除组成员"));
    btnAddGroupHolder->setText(QStringLiteral("新增组成员"));
    cbxAllSelect->setText(QStringLiteral("全选"));
    cbxAllSelect->setStyleSheet(QSS_CHECK_BOX);
    lblInfo->setStyleSheet(QSS_LABEL);
    endWidget->setStyleSheet(QSS_POPUP_TITLE_BAR);
    tBtnSave->setText(QStringLiteral("确    定"));
    tBtnSave->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnCancel->setText(QStringLiteral("取    消"));
    tBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QWidget *w : std::initializer_list<QWidget *>{btnClose, cbxAllSelect, tBtnSave, tBtnCancel})
        w->setCursor(Qt::PointingHandCursor);
    // With no dates at all, members can be neither added nor removed through the two buttons,
    // which stay disabled.
    const bool hasDates = !m_db->getDateList().isEmpty();
    for (QToolButton *b : {btnAddGroupHolder, btnDelGroupHolder}) {
        b->setEnabled(hasDates);
        if (hasDates)
            b->setCursor(Qt::PointingHandCursor);
    }
    btnAddGroupHolder->setStyleSheet(hasDates ? QSS_BUTTON_BLUE : QSS_BUTTON_DISABLED);
    btnDelGroupHolder->setStyleSheet(hasDates ? QSS_BUTTON_BLUE_OUTLINE : QSS_BUTTON_DISABLED);
    connect(cbxAllSelect, &QCheckBox::clicked, this, &groupManagePopForm::selectAllData);

    groupkit::setUpListTable(twHolderList, {QStringLiteral("选择"), QStringLiteral("序号"), QStringLiteral("股东名称"),
                                            QStringLiteral("最新持股数量(股)"), QStringLiteral("最新持股比例(%)"),
                                            QStringLiteral("股东性质"), QStringLiteral("操作"), QString(), QString()});
    twHolderList->setColumnHidden(ColCertificate, true);
    twHolderList->setColumnHidden(ColHolderId, true);
    // Six widths for the columns up to ColTypes, 820 of 890 pixels together. ColAction gets none
    // and stretches over the remaining 70 or so.
    const int widths[] = {50, 50, 300, 140, 140, 140};
    for (int c = 0; c < 6; ++c)
        twHolderList->setColumnWidth(c, widths[c]);
    // Comes last because the rows need the columns and their widths. A failed reading leaves
    // m_membersRead false, and editGroup then does not run the dialog.
    setSearchList(false);
    LOG_END("%s", "");
}

// The form owns the entries of memberList; whoever takes one out of the list has to delete it.
groupManagePopForm::~groupManagePopForm()
{
    qDeleteAll(memberList);
    delete m_db;
}

// Loads name and members, from the scratch selection if fromSelection is true and otherwise from
// the group. Everything is read into locals first and replaces the old state only when no reading
// failed, so a failure leaves the form as it was.
bool groupManagePopForm::setSearchList(bool fromSelection)
{
    const dbhealth::ReadWatch reading;
    const QString shownDate = date;
    // An empty date is replaced by the first one listed, and the member keeps it so that the
    // picker later works on the same day. value(0) gives an empty text, not a crash, when the list
    // is empty.
    if (date.isEmpty())
        date = m_db->getDateNumber().value(0);
    const QString name = m_db->getGroupName(groupId);
    QList<HolderSearchResultItem *> members = m_db->getSearchList(date, groupId, fromSelection);
    if (reading.failed()) {
        // Members that could not be read are no group without members (a save would store it
        // so): the members and the name shown stay.
        qDeleteAll(members);
        // Puts back the date as it was on entry, so an empty one is looked up again on the next
        // try.
        date = shownDate;
        return false;
    }
    m_membersRead = true;
    // The old entries are freed only now that the new ones are known to be good.
    qDeleteAll(memberList);
    memberList = members;
    loadedName = name;
    lineEditGroupName->setText(loadedName);
    buildRows();
    return true;
}

// Makes the table match memberList again. It has to run after every change to the list, because
// the delete links carry row numbers. The new boxes start unchecked, so a rebuild drops the user's
// check marks.
void groupManagePopForm::buildRows()
{
    twHolderList->clearContents();
    twHolderList->setRowCount(memberList.size());
    for (int i = 0; i < memberList.size(); ++i) {
        const HolderSearchResultItem *m = memberList.at(i);
        twHolderList->setRowHeight(i, 30);
        QCheckBox *box = groupkit::addRowCheckBox(twHolderList, i);
        connect(box, &QCheckBox::clicked, this, &groupManagePopForm::doRecalculateTotal);
        auto *no = new QTableWidgetItem(QString::number(i + 1));
        no->setTextAlignment(Qt::AlignCenter);
        twHolderList->setItem(i, ColNo, no);
        auto *name = new QTableWidgetItem(m->accountName);
        name->setToolTip(m->accountName);
        twHolderList->setItem(i, ColName, name);
        // A holding counts as none only when both texts say so: "0" with "0.00" shows "--" twice,
        // while "0" with any other ratio shows both values.
        const bool none = m->totalCount == QLatin1String("0") && m->totalRatio == QLatin1String("0.00");
        auto *count = new QTableWidgetItem(none ? QStringLiteral("--") : formatThousands(m->totalCount, 0));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        twHolderList->setItem(i, ColCount, count);
        auto *ratio = new QTableWidgetItem(none ? QStringLiteral("--") : m->totalRatio);
        ratio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        twHolderList->setItem(i, ColRatio, ratio);
        const bool noTypes = m->holderTypeName.isEmpty() || m->holderTypeName == QLatin1String("--");
        auto *types = new QTableWidgetItem(noTypes ? QStringLiteral("--") : m->holderTypeName);
        if (!noTypes)
            types->setToolTip(m->holderTypeName);
        types->setTextAlignment(Qt::AlignCenter);
        twHolderList->setItem(i, ColTypes, types);
        // The link sits in a plain widget with a layout so that it can be centred in the cell; the
        // table takes ownership of that widget.
        auto *holder = new QWidget(twHolderList);
        holder->setStyleSheet(QStringLiteral("background:transparent;"));
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(1, 1, 1, 1);
        // The link names the member by its row: texts joined together could name two members.
        auto *link = new QLabel(QStringLiteral("<a style='color:rgb(16, 142, 233);TEXT-DECORATION:none;font-size:")
                                    + FONT_SIZE_NORMAL + QStringLiteral(";font-family:") + FONT_FAMILY
                                    + QStringLiteral(";' href=") + deleteLinkOfRow(i) + QStringLiteral(">删除</a>"),
                                holder);
        link->setAlignment(Qt::AlignCenter);
        layout->addWidget(link);
        connect(link, &QLabel::linkActivated, this, &groupManagePopForm::deleteInfo);
        twHolderList->setCellWidget(i, ColAction, holder);
        twHolderList->setItem(i, ColCertificate, new QTableWidgetItem(m->certificateId));
        twHolderList->setItem(i, ColHolderId, new QTableWidgetItem(m->holderId));
    }
    doRecalculateTotal();
}

// Brings the select-all box and the counter line in step with the row boxes. With three members
// and two checked, k is 2 and n is 3, so the box is cleared. The test for rows keeps it clear in
// an empty table, where 0 == 0 would set it.
void groupManagePopForm::doRecalculateTotal()
{
    const int k = groupkit::checkedRowCount(twHolderList);
    const int n = memberList.size();
    cbxAllSelect->setChecked(k == n && twHolderList->rowCount() > 0);
    lblInfo->setText(QStringLiteral("组内共") + formatThousands(QString::number(n), 0) + QStringLiteral("个股东，已选")
                     + QString::number(k) + QStringLiteral("个股东"));
}

// setChecked() does not emit clicked, so the rows do not trigger a recount one by one; a single
// one follows the loop.
void groupManagePopForm::selectAllData(bool checkState)
{
    for (int r = 0; r < twHolderList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twHolderList, r))
            box->setChecked(checkState);
    doRecalculateTotal();
}

// Removes one member from the working copy; nothing is stored yet. The link text must parse as a
// valid row number, or the call does nothing. After removing row 2 of 5, the former rows 3 and 4
// become 2 and 3 and get new links from the rebuild.
void groupManagePopForm::deleteInfo(const QString &sParamHref)
{
    bool ok = false;
    const int row = sParamHref.toInt(&ok);
    if (!ok || row < 0 || row >= memberList.size())
        return;
    delete memberList.takeAt(row);
    buildRows();
    // Selects the row above the removed one; after removing row 0 nothing is selected.
    if (row > 0)
        twHolderList->selectRow(row - 1);
    doRecalculateTotal();
}

void groupManagePopForm::on_btnDelGroupHolder_clicked()
{
    if (groupkit::checkedRowCount(twHolderList) == 0) {
        groupkit::critical(QStringLiteral("E0076"), this);
        return;
    }
    // doRecalculateTotal keeps this box equal to "all rows checked", so it can stand for the whole
    // list. Otherwise the order matters: with rows 1 and 3 checked, taking 3 first leaves index 1
    // valid, while taking 1 first would move the other member to index 2.
    if (cbxAllSelect->isChecked()) {
        qDeleteAll(memberList);
        memberList.clear();
    } else {
        // Rows and members are built in the same order: drop the checked ones, last first.
        for (int r = twHolderList->rowCount() - 1; r >= 0; --r)
            if (QCheckBox *box = groupkit::rowCheckBox(twHolderList, r); box && box->isChecked() && r < memberList.size())
                delete memberList.takeAt(r);
    }
    buildRows();
}

void groupManagePopForm::on_btnAddGroupHolder_clicked()
{
    // Stores the list as it stands, with removals not yet saved, so that the picker starts from
    // what the user sees. If that fails, the picker is not opened.
    if (m_db->saveWKDetail(memberList) != 1) {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("分组修改"), QStringLiteral("I0046"), QString(), this);
        return;
    }
    const dbhealth::ReadWatch reading;
    addGroupHolderPopForm picker(groupId, date, QString(), QString());
    // A picker whose chosen members could not be read would hand back none of them.
    if (reading.failed())
        return;
    if (runDialog(picker) == QDialog::Accepted) {
        // Reads from the selection the picker worked on, not from the stored group, which would
        // bring back members removed here.
        setSearchList(true);
        membersAdded = true;
    }
}

// Checks name and state, then writes name and full member list in one call. The early returns
// leave the dialog open with the edits intact; once the store call is made, the dialog closes
// whatever its result.
void groupManagePopForm::on_tBtnSave_clicked()
{
    LOG_START("%s", "");
    const QString name = lineEditGroupName->text().trimmed();
    if (name.isEmpty()) {
        groupkit::critical(QStringLiteral("I0043"), this);
        return;
    }
    if (!m_membersRead)
        return; // nothing was read to save (the dialog is not run then)
    // An unchanged name is not looked up, since the group itself bears it and the check would
    // report it as taken.
    if (name != loadedName) {
        const dbhealth::ReadWatch reading;
        const bool free = m_db->checkGroupNameExist(name);
        if (reading.failed())
            return; // whether the name is taken is not known: nothing is saved (the failure is told)
        if (!free) {
            groupkit::critical(QStringLiteral("E0044"), this);
            return;
        }
    }
    // The store call takes another record type, so three fields of each member are copied into
    // temporary items, freed right after the call. memberList itself stays untouched.
    QList<QCOM_HolderListItem *> members;
    for (const HolderSearchResultItem *m : qAsConst(memberList)) {
        auto *item = new QCOM_HolderListItem;
        item->certificateId = m->certificateId;
        item->accountName = m->accountName;
        item->holderId = m->holderId;
        members << item;
    }
    const int saved = m_db->updateGroupDetail(name, groupId, members);
    qDeleteAll(members);
    // accept() makes editGroup return Changed, reject() makes it return Unchanged.
    if (saved == 1) {
        groupkit::information(QStringLiteral("I0045"), this);
        accept();
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("分组修改"), QStringLiteral("I0046"), QString(), this);
        reject();
    }
    LOG_END("Return:%d", saved);
}

// Once the picker has been accepted, cancelling still ends as accepted, so editGroup reports
// Changed and not Unchanged.
void groupManagePopForm::on_tBtnCancel_clicked()
{
    if (membersAdded)
        accept();
    else
        reject();
}
