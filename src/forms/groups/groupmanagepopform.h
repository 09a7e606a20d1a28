#pragma once
// "编辑分组": renames a group and edits its members at one register date. Removals and
// additions stay in the dialog until "确    定" rewrites the group in one transaction.
#include "popForm/draggablepopup.h"

#include "common/CommonItems.h"

class COMTableWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class dbGroupManagePop;

class groupManagePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    groupManagePopForm(const QString &groupId, const QString &date, QWidget *parent = nullptr);
    ~groupManagePopForm() override;

    COMTableWidget *memberTable() const { return twHolderList; }
    QLineEdit *nameEdit() const { return lineEditGroupName; }
    QCheckBox *selectAllBox() const { return cbxAllSelect; }
    QLabel *infoLabel() const { return lblInfo; }
    int memberCount() const { return memberList.size(); }
    // The link text of a member row's "删除" (the member's row).
    QString deleteLinkOfRow(int row) const { return QString::number(row); }

    // Reads the group's name and members (those of the scratch selection with fromSelection);
    // false when they could not be read: the name and members shown stay.
    bool setSearchList(bool fromSelection);
    // Whether the dialog shows the group's members as read.
    bool membersRead() const { return m_membersRead; }

public slots:
    void doRecalculateTotal();
    void selectAllData(bool checkState);
    void deleteInfo(const QString &sParamHref);
    void on_btnDelGroupHolder_clicked();
    void on_btnAddGroupHolder_clicked();
    void on_tBtnSave_clicked();
    void on_tBtnCancel_clicked();
    void on_btnClose_clicked() { reject(); }

private:
    void buildRows();

    QString groupId, date, loadedName;
    QList<HolderSearchResultItem *> memberList;
    bool membersAdded = false;
    bool m_membersRead = false;
    dbGroupManagePop *m_db = nullptr;
    QLineEdit *lineEditGroupName = nullptr;
    QToolButton *btnDelGroupHolder = nullptr;
    QToolButton *btnAddGroupHolder = nullptr;
    COMTableWidget *twHolderList = nullptr;
    QCheckBox *cbxAllSelect = nullptr;
    QLabel *lblInfo = nullptr;
};
