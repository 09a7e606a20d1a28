#pragma once
// "选择分组": adds the holders of the scratch selection to the checked groups of the current
// stock, or tells the opener (getReturnValue() 1) to make a new group from them instead.
#include "popForm/draggablepopup.h"

class QCheckBox;
class QTableWidget;
class QToolButton;
class dbAddGroupPop;

class AddGroupPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    explicit AddGroupPopForm(QWidget *parent = nullptr);
    ~AddGroupPopForm() override;

    int getReturnValue() const { return returnValue; }
    QTableWidget *groupTable() const { return twGroupList; }
    QCheckBox *selectAllBox() const { return checkAllBox; }
    void showGroupList();

public slots:
    void selectAllData(bool checkState);
    void setSelectAllCheckBoxStatus();
    void on_btnOk_clicked();
    void on_btnNewGroup_clicked();
    void on_btnCancel_clicked() { close(); }
    void on_btnClose_clicked() { close(); }

private:
    dbAddGroupPop *m_db = nullptr;
    int returnValue = 0;
    QTableWidget *twGroupList = nullptr;
    QCheckBox *checkAllBox = nullptr;
    QToolButton *btnNewGroup = nullptr;
    QToolButton *btnOk = nullptr;
    QToolButton *btnCancel = nullptr;
    QToolButton *btnClose = nullptr;
};
