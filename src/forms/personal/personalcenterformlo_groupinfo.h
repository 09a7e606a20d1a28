#pragma once
// "股东分组管理" of the personal centre: the groups of the current stock with a name search,
// their member counts, links to edit or delete a group, a bulk delete of the checked groups
// (groups marked as protected are never deleted) and the new-group flow.
#include <QList>
#include <QString>
#include <QWidget>

class COMTableWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class dbholdersearch;

class personalCenterFormLo_GroupInfo : public QWidget
{
    Q_OBJECT
public:
    personalCenterFormLo_GroupInfo(QTabWidget *tabHost, const QString &boardCode, QWidget *parent = nullptr);
    ~personalCenterFormLo_GroupInfo() override;

    // Reads the groups whose names contain sGroupName into the list; false when they could not
    // be read (the list and its counts stay as shown, "数据未能读取。" in place of the counts
    // while none was read).
    Q_INVOKABLE bool showGroupInfoList(const QString &sGroupName);
    COMTableWidget *groupTable() const { return twGroupInfoList; }
    QLineEdit *searchEdit() const { return txtSearchArea; }
    QLabel *selectInfo() const { return lblSelectInfo; }

public slots:
    void on_btnNewGroup_clicked();
    void on_btnDelGroup_clicked();
    void editDetail(const QString &sParamHref);
    void deleteInfo(const QString &sParamHref);
    void openGroupInfoTab(const QString &sParam);
    void displayGroupInfo(int row, int column);
    void doRecalculateTotal();
    void selectAllData(bool checkState);
    void doSearchByGroupName();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the list shows the groups as read (read again first when it does not).
    bool listShown();

    QTabWidget *m_tabHost;
    QString m_boardCode;
    QString m_newestDate;
    bool m_dateRead = false;
    bool m_listRead = false;
    dbholdersearch *m_db = nullptr;
    QLineEdit *txtSearchArea = nullptr;
    COMTableWidget *twGroupInfoList = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QLabel *lblSelectInfo = nullptr;
};
