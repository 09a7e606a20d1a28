#pragma once
// "新建股东分组": asks the name of a new holder group. A name is trimmed; an empty one gives
// I0043, one that a group of the current stock bears gives E0044. The group itself is made
// afterwards by the member picker. The dialog opens with the name box focused; Enter takes the
// next step as "下一步" does (on a focused button it presses that button), Esc cancels, and Tab
// goes from the name box to "下一步", "取    消" and the close button.
#include "popForm/draggablepopup.h"

class QLabel;
class QLineEdit;
class QToolButton;

class editGroupNamePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    editGroupNamePopForm(const QString &first, const QString &second, QWidget *parent = nullptr);

    int getReturnValue() const { return returnValue; }
    QString getGroupName() const { return groupName; }
    QLineEdit *nameEdit() const { return lineEditGroupName; }

public slots:
    void on_pBtnOk_clicked();
    void on_pBtnCancel_clicked() { close(); }
    void on_btnClose_clicked() { close(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString groupName;
    int returnValue = 0;
    QLabel *lblTitle = nullptr;
    QLabel *lblGroupName = nullptr;
    QLineEdit *lineEditGroupName = nullptr;
    QToolButton *pBtnOk = nullptr;
    QToolButton *pBtnCancel = nullptr;
    QToolButton *btnClose = nullptr;
};
