#pragma once
// The holder-groups section of the latest overview: every group of the current stock with its
// member count and the members' summed holdings in the section's period. A group's name opens
// the group's own tab; "新建分组" makes a group through the name dialog and the member picker;
// "导出所选项" writes the checked groups to a workbook.
#include <QList>
#include <QString>
#include <QWidget>

class COMTableWidget;
class QCheckBox;
class QProgressBar;
class QTabWidget;
class QToolButton;
class dbNewHolderInfo;

class newHolderInfoFormLO_GroupInfo : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLO_GroupInfo(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                                  QWidget *parent = nullptr);
    ~newHolderInfoFormLO_GroupInfo() override;

    // The register date the section shows; the overview overwrites it before a refresh.
    QString analyzeDate;
    QString getAnalyzeDate() const { return analyzeDate; }

    // Reloads the section for analyzeDate.
    void showGroupInfoList();
    int loadCount() const { return m_loads; }
    // The groups could not be read: the list shows what it showed until the next refresh.
    bool hasUnread() const { return m_unread; }
    COMTableWidget *groupTable() const { return twGroupInfoList; }
    QCheckBox *selectAllBox() const { return cbxSelectAll; }

public slots:
    void selectAllData(bool checkState);
    void doRecalculateTotal();
    void displayHolderInfo(int row, int column);
    void openGroupInfoTab(const QString &sParam);
    void on_btnAddGroup_clicked();
    void on_btnExportExcel_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *m_tabWidget;
    QString m_belongsPlate;
    dbNewHolderInfo *m_db = nullptr;
    int m_loads = 0;
    bool m_unread = false;
    COMTableWidget *twGroupInfoList = nullptr;
    QCheckBox *cbxSelectAll = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnAddGroup = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
