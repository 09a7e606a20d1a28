#pragma once
// The holder list section of the latest shareholder overview: the holders of one register date
// with filters by holder type and region, a show-count limit, paged loading (40 rows, then 15
// more at the bottom), a totals row over the ticked rows, the holder link and the follow, group
// and Excel actions.
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class CheckboxCombo;
class COMTableWidget;
class dbNewHolderInfo;
class PagedList;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

class newHolderInfoFormLO_HolderList : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLO_HolderList(const QString &period, QTabWidget *tabWidget, const QString &belongsPlate,
                                   QWidget *parent = nullptr);
    ~newHolderInfoFormLO_HolderList() override;

    QString getAnalyzeDate() const;
    void setAnalyzeDate(const QString &date);
    // Reads the period's total share count (the divisor of the totals ratio).
    void setAllCount();
    // One fill of the table for the period, the filters and the show count.
    void showHolderList();
    // Ticks every loaded row and checks "全选".
    void doInitTotalInfo();

    // Appends the show-count choices (前10 .. 全部股东, item data 10 .. 0) to cbxShowCount.
    void initCbxShowCount();
    // "'a','b'" from "a,b": the filter text the list query takes; "" for an empty filter.
    static QString quotedFilterList(const QString &filter);

signals:
    // Holders were added to a group: the overview refreshes its group section.
    void sendRefreshGroupInfoSignal();

private slots:
    void doRecalculateTotal();
    void selectAllChk(bool checkState);
    void openHolderInfoTab(QString sInfo);
    void on_btnExportExcel_clicked();
    void textChanged();
    void changeShowCount();
    void onReachedBottom();
    void on_btnAddGroup_clicked();
    void regionChanged();
    void displayHolderInfo(int row, int column);
    void on_btnFocusHolders_clicked();

private:
    void buildForm();
    void doInit();
    void initCbxHolderType();
    void initCbxHolderRegion();
    void fillRow(int row, const QCOM_HolderListItem &item, bool ticked);
    void refreshAfterFilter();
    void writeTotals(const QList<int> &rows);
    void showLabelMateWarning();
    QString cellText(int row, int column) const;
    // Reads rows up to (not including) row end into m_result; false when the read gave fewer.
    bool loadRowsUpTo(int end);

    QString m_period;
    QTabWidget *m_tabWidget = nullptr;
    dbNewHolderInfo *m_db = nullptr;
    QString m_totalShareCount;
    // The rows read so far: the list is read a page at a time (40, then 15 per scroll), so a
    // register of any size shows at once; the export reads the whole list itself.
    QList<QCOM_HolderListItem *> m_result;
    PagedList *m_pages = nullptr;
    QString m_queryTypes;
    QString m_queryRegions;
    QString m_queryShowCount;
    QString m_typeFilter = QStringLiteral("00");
    QString m_regionFilter = QStringLiteral("全部");
    QMap<QString, QString> m_typeMap;
    QMap<QString, QString> m_regionMap;

    // The form.
    QComboBox *cbxShowCount = nullptr;
    QLabel *lblHolderType = nullptr;
    CheckboxCombo *cbxHolderType = nullptr;
    QLabel *lblHolderRegion = nullptr;
    CheckboxCombo *cbxHolderRegion = nullptr;
    COMTableWidget *twHolderList = nullptr;
    QTableWidget *twSelectedCount = nullptr;
    QCheckBox *chkSelectAll = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QPushButton *btnInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnFocusHolders = nullptr;
    QToolButton *btnAddGroup = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
