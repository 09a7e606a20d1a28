#pragma once
// A holder group's own tab ("【name】 股东分组信息 "): the base information of one register date
// (summary and member list, edit, export) above the holding change over the register dates.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "common/CommonItems.h"

class COMTableWidget;
class QComboBox;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class dbHolderGroupInfo;
class holderGroupInfoFormLo_holdingChange;

class holderGroupInfoFormLo_baseInfo : public QWidget
{
    Q_OBJECT
public:
    holderGroupInfoFormLo_baseInfo(QTabWidget *tabWidget, const QString &groupId, const QString &period,
                                   const QString &belongsPlate, QWidget *parent = nullptr);
    ~holderGroupInfoFormLo_baseInfo() override;

    // Reads the summary and the members of the date in the box and shows them; false when they
    // could not be read: what is shown stays, and the box goes back to its date.
    bool showDate();
    QString groupName() const { return m_groupName; }
    QComboBox *dateBox() const { return cbxDate; }
    QTableWidget *summaryTable() const { return twGroupBaseInfo; }
    COMTableWidget *memberTable() const { return twGroupHolderList; }
    int memberTotal() const { return m_members.size(); }

signals:
    void refreshCompareInfo();

public slots:
    void openHolderInfoTab(const QString &sInfo);
    void cbxDateCurrentIndexChanged();
    void on_btnExportExcel_clicked();
    void on_btnHolderManage_clicked();
    void onReachedBottom();
    void displayHolderInfo(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readDates();
    // Whether the tab shows the group as read (read again first when it does not).
    bool groupShown();
    void setGroupBaseInfo(const QStringList &info);
    void setGroupHolderList(const QList<QCOM_HolderListItem *> &members);
    void fillRow(int row);

    QTabWidget *m_tabWidget;
    QString m_groupId, m_period, m_belongsPlate, m_groupName;
    dbHolderGroupInfo *m_db = nullptr;
    QList<QCOM_HolderListItem *> m_members;
    int m_shown = 0;
    bool m_datesRead = false, m_read = false;
    QString m_shownDate;
    QComboBox *cbxDate = nullptr;
    QTableWidget *twGroupBaseInfo = nullptr;
    COMTableWidget *twGroupHolderList = nullptr;
    QProgressBar *progressBar = nullptr;
};

class holderGroupInfoFormLo : public QWidget
{
    Q_OBJECT
public:
    holderGroupInfoFormLo(QTabWidget *tabWidget, const QString &groupId, const QString &period,
                          const QString &belongsPlate, QWidget *parent = nullptr);
    holderGroupInfoFormLo_baseInfo *baseInfo() const { return m_baseInfo; }
    holderGroupInfoFormLo_holdingChange *holdingChange() const { return m_holdingChange; }
    QString groupId() const { return m_groupId; }

public slots:
    void doRefresh();
    // Groups were deleted: when this group is one of them, its tab closes.
    void closeIfDeleted(const QStringList &groupIds);

private:
    QTabWidget *m_tabWidget;
    QString m_groupId;
    holderGroupInfoFormLo_baseInfo *m_baseInfo = nullptr;
    holderGroupInfoFormLo_holdingChange *m_holdingChange = nullptr;
};
