#pragma once
// The holder list section of the A+B overview: the holders of a matched A/B pair, both holdings
// added up, in merged-rank order, with the share class of each ("A股", "B股", "A股,B股"), filters
// by show count, holder type and region, paged loading (40 rows, then 15 more at the bottom), a
// totals strip over the checked rows, the holder link and the Excel export.
#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class CheckboxCombo;
class COMTableWidget;
class dbNewHolderInfoForAB;
class PagedList;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QToolButton;

class newHolderInfoFormLOForAB_HolderList : public QWidget
{
    Q_OBJECT
public:
    newHolderInfoFormLOForAB_HolderList(const QString &analyzeDate, QTabWidget *tabWidget, const QString &boardCode,
                                        QWidget *parent = nullptr);
    ~newHolderInfoFormLOForAB_HolderList() override;

    QString getAnalyzeDate() const { return analyzeDate; }
    void setAnalyzeDate(const QString &date) { analyzeDate = date; }
    // Reads the A+B total shares of the date (the divisor of the strip's ratio).
    void setAllCount();
    // One fill of the table for the date, the filters and the show count.
    void showHolderList();
    // Checks every loaded row and the select-all box.
    void doInitTotalInfo();

    int matchedRows() const;
    int loadedRows() const;

private slots:
    void doRecalculateTotal();
    void selectAllChk(bool checkState);
    void openHolderInfoTab(QString sInfo);
    void on_btnExportExcel_clicked();
    void textChanged();
    void changeShowCount();
    void onReachedBottom();
    void regionChanged();
    void displayHolderInfo(int row, int column);

private:
    void buildForm();
    void doInit();
    void initCbxHolderType();
    void initCbxHolderRegion();
    void initCbxShowCount();
    void fillRow(int row, const QCOM_HolderListItem &item, bool checked);
    void refreshAfterFilter();
    void writeTotals(const QList<int> &rows);
    QString cellText(int row, int column) const;
    // Reads rows up to (not including) row end into holderRows; false when the read gave fewer.
    bool loadRowsUpTo(int end);

    QString analyzeDate;
    QTabWidget *tabWidget = nullptr;
    dbNewHolderInfoForAB *holderInfoDb = nullptr;
    QString totalShares;
    // The rows read so far: the list is read a page at a time, so a register of any size shows
    // at once; the export reads the whole list itself.
    QList<QCOM_HolderListItem *> holderRows;
    PagedList *m_pages = nullptr;
    QString holderTypeCodes = QStringLiteral("00");
    QString holderRegionText = QStringLiteral("全部");
    // The filters of the current result (the export and the pages read with them).
    QStringList queryTypes;
    QStringList queryRegions;
    QString queryShowCount;
    const QString separator = QStringLiteral(",");
    QMap<QString, QString> holderTypeMap;
    QMap<QString, QString> holderRegionMap;
    QString boardCode;

    QComboBox *cbxShowCount = nullptr;
    QLabel *lblHolderType = nullptr;
    CheckboxCombo *cbxHolderType = nullptr;
    QLabel *lblHolderRegion = nullptr;
    CheckboxCombo *cbxHolderRegion = nullptr;
    COMTableWidget *twHolderList = nullptr;
    QTableWidget *twSelectedCount = nullptr;
    QCheckBox *chkSelectAll = nullptr;
    QLabel *lblShowCountInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
