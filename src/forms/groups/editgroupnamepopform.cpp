/*
 * Asks for a group name and hands it back without storing anything. The OK slot trims and checks
 * the text, and only a name that passes sets groupName and returnValue; every other way out leaves
 * returnValue at 0. newGroupFromSelection reads both after the dialog has ended and passes the
 * name on to the member picker.
 */
#include "forms/groups/editgroupnamepopform.h"

#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbhealth.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/groups/groupdialogkit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

editGroupNamePopForm::editGroupNamePopForm(const QString &first, const QString &second, QWidget *parent)
    : DraggablePopup(parent)
{
    LOG_START("Param:%s,%s", first.toUtf8().constData(), second.toUtf8().constData());
    QWidget *body = setUpBody({520, 220}, "widget");
    lblTitle = placed<QLabel>(body, "lblTitle", {1, 0, 498, 40});
    btnClose = placed<QToolButton>(body, "btnClose", {460, 5, 30, 30});
    lblGroupName = placed<QLabel>(body, "lblGroupName", {20, 74, 91, 32});
    lineEditGroupName = placed<QLineEdit>(body, "lineEditGroupName", {120, 74, 271, 32});
    auto *endWidget = placed<QWidget>(body, "endWidget", {1, 140, 498, 60});
    pBtnOk = placed<QToolButton>(endWidget, "pBtnOk", {140, 14, 100, 32});
    pBtnCancel = placed<QToolButton>(endWidget, "pBtnCancel", {260, 14, 100, 32});
    // The title label spans x 1 to 499 and so overlaps the button at 460 to 490; raised, the
    // button stays on top and gets the clicks.
    btnClose->raise();
    QMetaObject::connectSlotsByName(this);

    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("新建股东分组"));
    lblTitle->setText(QStringLiteral("新建股东分组"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblGroupName->setText(QStringLiteral("股东分组名称"));
    lblGroupName->setAlignment(Qt::AlignCenter);
    lblGroupName->setStyleSheet(QSS_LABEL);
    lineEditGroupName->setPlaceholderText(QStringLiteral("请输入股东分组名称"));
    // The limit counts the text as typed, before the OK slot trims it.
    lineEditGroupName->setMaxLength(256);
    lineEditGroupName->setStyleSheet(QSS_LINE_EDIT);
    endWidget->setStyleSheet(QSS_POPUP_TITLE_BAR);
    pBtnOk->setText(QStringLiteral("下一步"));
    pBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    pBtnCancel->setText(QStringLiteral("取    消"));
    pBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {pBtnOk, pBtnCancel, btnClose})
        b->setCursor(Qt::PointingHandCursor);
    setTabOrder(lineEditGroupName, pBtnOk);
    setTabOrder(pBtnOk, pBtnCancel);
    setTabOrder(pBtnCancel, btnClose);
    // The only field has the keyboard as soon as the dialog shows.
    lineEditGroupName->setFocus();
    LOG_END("%s", "");
}

void editGroupNamePopForm::keyPressEvent(QKeyEvent *event)
{
    // The name box passes Enter on; the buttons are tool buttons, which take no Enter themselves.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out. Enter with
    // Ctrl, Shift or Alt goes to the base class, as do the other keys.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *focused = qobject_cast<QToolButton *>(focusWidget());
        (focused ? focused : pBtnOk)->click();
        return;
    }
    DraggablePopup::keyPressEvent(event);
}

void editGroupNamePopForm::on_pBtnOk_clicked()
{
    // A name of blanks alone trims to nothing and is refused before the database is asked.
    const QString name = lineEditGroupName->text().trimmed();
    if (name.isEmpty()) {
        groupkit::critical(QStringLiteral("I0043"), this);
        return;
    }
    dbGroupManagePop db;
    const dbhealth::ReadWatch reading;
    // Despite its name, checkGroupNameExist returns true when the name is still free. The watch
    // has to be created before this call to notice its failure.
    const bool free = db.checkGroupNameExist(name);
    if (reading.failed())
        return; // whether the name is taken is not known (the failure is told)
    if (!free) {
        groupkit::critical(QStringLiteral("E0044"), this);
        return;
    }
    groupName = name;
    // The opener goes by this value and not by the dialog result, since close() does not accept. A
    // refused name returns earlier and keeps the dialog open for another try.
    returnValue = 1;
    close();
}
