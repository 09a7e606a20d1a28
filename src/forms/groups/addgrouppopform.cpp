/*
 * Runs a modal dialog that lists the groups with a check box each and stores the choice. The
 * constructor builds the widgets and fills the table through showGroupList; on_btnOk_clicked later
 * reads the choice back from the table itself, from the check boxes in the first column and the
 * ids in the hidden last one. The opener looks at the dialog result first and then at
 * getReturnValue(), which is 1 when a new group was asked for.
 */
#include "forms/groups/addgrouppopform.h"

#include "DBSrc/dbaddgrouppop.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/groupdialogkit.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

namespace {
// The order matches the header list given to setUpListTable. The check box column must stay 0,
// since groupkit places and looks up the row boxes there.
enum { ColCheck = 0, ColNo, ColName, ColCount, ColGroupId };
}

AddGroupPopForm::AddGroupPopForm(QWidget *parent) : DraggablePopup(parent), m_db(new dbAddGroupPop)
{
    LOG_START("%s", "");
    QWidget *body = setUpBody({620, 350}, "backgroundWidget");
    auto *lblTitle = placed<QLabel>(body, "lblTitle", {0, 0, 600, 40});
    btnClose = placed<QToolButton>(body, "btnClose", {560, 5, 30, 30});
    twGroupList = placed<QTableWidget>(body, "twGroupList", {10, 59, 581, 154});
    checkAllBox = placed<QCheckBox>(body, "checkAllBox", {29, 233, 161, 20});
    btnNewGroup = placed<QToolButton>(body, "btnNewGroup", {490, 228, 101, 32});
    auto *endWidget = placed<QWidget>(body, "endWidget", {0, 272, 600, 60});
    btnOk = placed<QToolButton>(endWidget, "btnOk", {185, 14, 101, 32});
    btnCancel = placed<QToolButton>(endWidget, "btnCancel", {315, 14, 101, 32});
    btnClose->raise();
    // Matches slots named like on_btnOk_clicked to the children that exist at this moment, so it
    // has to follow the creation of the buttons.
    QMetaObject::connectSlotsByName(this);

    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("选择分组"));
    lblTitle->setText(QStringLiteral("选择分组"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    checkAllBox->setText(QStringLiteral("全选"));
    checkAllBox->setStyleSheet(QSS_CHECK_BOX);
    btnNewGroup->setText(QStringLiteral("新建分组"));
    btnNewGroup->setStyleSheet(QSS_BUTTON_WHITE);
    endWidget->setStyleSheet(QSS_POPUP_TITLE_BAR);
    btnOk->setText(QStringLiteral("确    定"));
    btnOk->setStyleSheet(QSS_BUTTON_BLUE);
    btnCancel->setText(QStringLiteral("取    消"));
    btnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QWidget *w : std::initializer_list<QWidget *>{checkAllBox, btnNewGroup, btnOk, btnCancel, btnClose})
        w->setCursor(Qt::PointingHandCursor);
    groupkit::setUpListTable(twGroupList, {QStringLiteral("选择"), QStringLiteral("序号"), QStringLiteral("组名"),
                                           QStringLiteral("成员数"), QString()});
    twGroupList->setColumnHidden(ColGroupId, true);
    // The three widths add up to 450 of the table's 581 pixels; the member count, as the last
    // visible column, stretches over the rest.
    twGroupList->setColumnWidth(ColCheck, 50);
    twGroupList->setColumnWidth(ColNo, 50);
    twGroupList->setColumnWidth(ColName, 350);
    // clicked is emitted for a user's click and not for setChecked(), so the select-all box and
    // the row boxes can set each other without a loop.
    connect(checkAllBox, &QCheckBox::clicked, this, &AddGroupPopForm::selectAllData);
    checkAllBox->setChecked(false);
    showGroupList();
    LOG_END("%s", "");
}

AddGroupPopForm::~AddGroupPopForm()
{
    delete m_db;
}

// Builds the rows anew with unchecked boxes, so earlier check marks are lost and the select-all
// box is cleared at the end.
void AddGroupPopForm::showGroupList()
{
    twGroupList->clearContents();
    const QList<QCOM_GroupInfoItem *> groups = m_db->getGroupList();
    twGroupList->setRowCount(groups.size());
    for (int r = 0; r < groups.size(); ++r) {
        const QCOM_GroupInfoItem *g = groups.at(r);
        twGroupList->setRowHeight(r, 30);
        QCheckBox *box = groupkit::addRowCheckBox(twGroupList, r);
        box->setStyleSheet(groupkit::rowCheckBoxStyle(50, true));
        connect(box, &QCheckBox::clicked, this, &AddGroupPopForm::setSelectAllCheckBoxStatus);
        auto *no = new QTableWidgetItem(QString::number(r + 1));
        no->setTextAlignment(Qt::AlignCenter);
        twGroupList->setItem(r, ColNo, no);
        auto *name = new QTableWidgetItem(g->groupName);
        name->setToolTip(g->groupName);
        twGroupList->setItem(r, ColName, name);
        auto *count = new QTableWidgetItem(g->holderCount);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        twGroupList->setItem(r, ColCount, count);
        twGroupList->setItem(r, ColGroupId, new QTableWidgetItem(g->groupId));
    }
    // The table items hold their own texts by now, so the records, which this method owns, can go.
    qDeleteAll(groups);
    checkAllBox->setChecked(false);
}

void AddGroupPopForm::selectAllData(bool checkState)
{
    for (int r = 0; r < twGroupList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twGroupList, r))
            box->setChecked(checkState);
}

// With three groups, two checked rows give 2 == 3 and clear the box; the third gives 3 == 3 and
// sets it.
void AddGroupPopForm::setSelectAllCheckBoxStatus()
{
    checkAllBox->setChecked(groupkit::checkedRowCount(twGroupList) == twGroupList->rowCount());
}

void AddGroupPopForm::on_btnOk_clicked()
{
    LOG_START("%s", "");
    QList<QCOM_GroupInfoItem *> chosen;
    for (int r = 0; r < twGroupList->rowCount(); ++r) {
        QCheckBox *box = groupkit::rowCheckBox(twGroupList, r);
        if (box && box->isChecked()) {
            auto *g = new QCOM_GroupInfoItem;
            // Just the id is filled in, taken from the hidden column of the same row.
            g->groupId = twGroupList->item(r, ColGroupId)->text();
            chosen << g;
        }
    }
    if (chosen.isEmpty()) {
        groupkit::critical(QStringLiteral("E0039"), this);
        LOG_END("Return:%s", "none checked");
        return;
    }
    const int saved = m_db->saveGroupDetail(chosen);
    qDeleteAll(chosen);
    // Any result but 1 counts as a failure. reject() then leaves returnValue at 0, so
    // addSelectionToGroups returns false and does not go on to a new group.
    if (saved == 1) {
        groupkit::information(QStringLiteral("I0041"), this);
        accept();
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("分组创建"), QStringLiteral("I0042"), QString(), this);
        reject();
    }
    LOG_END("Return:%d", saved);
}

void AddGroupPopForm::on_btnNewGroup_clicked()
{
    // close() does not give Accepted, so this flag is what tells the request for a new group from
    // a plain cancel.
    returnValue = 1;
    close();
}
