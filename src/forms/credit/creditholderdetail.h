#pragma once
// The credit holders of one register date: rank, name, credit holding and ratio, the broker's
// credit account, contact and address, in a paged table (a first page, then 15 rows more each
// time the table is scrolled to its end). The list is cut to the top N by credit rank and
// filtered by region and by a keyword in name, telephone or address; a name opens the
// holder's tab; the whole list exports to Excel in rank order.
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class CheckboxCombo;
class COMTableWidget;
class PagedList;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QToolButton;
struct QCOM_CreditHolderItem;
class dbcreditholderdetail;

class CreditHolderDetail : public QWidget
{
    Q_OBJECT
public:
    CreditHolderDetail(const QString &analyzeDate, QTabWidget *tabWidget, const QString &belongsPlate,
                       QWidget *parent = nullptr);
    ~CreditHolderDetail() override;

    QString analyzeDate() const { return m_date; }
    // Rows of the last query, and rows turned into table rows.
    int totalRows() const;
    int shownRows() const;
    // The region filter text the query receives for a region choice ("全部", "北京,广东", ""):
    // each name in single quotes, joined by ","; empty when nothing is chosen.
    static QString regionFilterText(const QString &regionText);

private slots:
    void openHolderInfoTab(QString sInfo);
    void changeShowCount();
    void doSearch();
    void onReachedBottom();
    void regionChanged();
    void on_btnExportExcel_clicked();
    void setFontStyle();
    void displayHolderInfo(int row, int column);

private:
    void buildForm();
    void doInit();
    void initCbxShowCount();
    void initCbxHolderRegion();
    void setCreditHolderList();
    void fillRow(int row);

    QString m_date;
    QTabWidget *m_tabWidget = nullptr;
    QString m_belongsPlate;
    QString m_regionText;
    dbcreditholderdetail *m_db = nullptr;
    QList<QCOM_CreditHolderItem *> m_result;
    bool m_unread = false; // the last reading of the list failed
    PagedList *m_pages = nullptr;
    QString m_exportPath;
    QMap<QString, QString> m_regionMap;

    QComboBox *cbxShowCount = nullptr;
    QLabel *lblHolderRegion = nullptr;
    CheckboxCombo *cbxHolderRegion = nullptr;
    QLineEdit *txtSearchArea = nullptr;
    QToolButton *btnSearch = nullptr;
    COMTableWidget *twCreditHolderList = nullptr;
    QLabel *lblAllCountInfo = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *btnExportExcel = nullptr;
};
