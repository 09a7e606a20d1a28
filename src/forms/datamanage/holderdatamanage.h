#pragma once
// The data-management page: what to import and how the files are named, the import buttons
// and tools, and the list of imported register dates with their actions. The import itself
// runs in RegisterImportFlow and the date actions in RegisterDateActions; the page shows them.
#include "DBSrc/registerdateactions.h"
#include "import/registerimportflow.h"

#include <QWidget>
#include <functional>

namespace Ui {
class holderDataManage;
}
class QTabWidget;
struct QCOM_AnalyzeFileItem;
class LumoFundProduct;
class LumoStockPriceHttp;
class LumoTradMtMarginData;
class dbFundProductInfoTable;

class holderDataManage : public QWidget
{
    Q_OBJECT
public:
    explicit holderDataManage(const QString &belongsPlate, QTabWidget *mainTabWidget = nullptr,
                              QWidget *parent = nullptr);
    ~holderDataManage() override;

    void doInit();
    // Refills both date combos (newest first; the range spans every date) without searching.
    void initComboboxValue();
    // Reloads the list: the dates within the combos' range, or every date.
    void setAnalyzeList(bool useDateRange);
    int rowCountShown() const { return shownRowCount; }
    int totalRows() const { return totalRowCount; }
    QTabWidget *tabWidget() const { return mainTabWidget; }
    LumoFundProduct *fundProductClient() const { return fundProduct; }
    RegisterImportFlow &importFlow() { return flow; }
    // The main window's fund-product client (may be null: no fund-product lookup after imports).
    void setFundProduct(LumoFundProduct *client) { fundProduct = client; }
    // After an import: the fund products of the holders, and the prices and margin data that
    // the register dates still lack. The clients answer later; a failing service changes
    // nothing that was imported.
    void requestOnlineData();
    // A company with A and B shares viewed as A+B: dates are matched, not edited.
    static bool isABMode();

    // Tools that other pages provide; an empty hook reports that the tool is not available.
    // A hook gets the page (tabWidget(), fundProductClient()) and opens its tool.
    static std::function<void(QWidget *page)> openDataIO, openFileLibrary, openMergedImport;
    // The credit-holder page of one register date, opened as a tab from the credit-count link.
    static std::function<QWidget *(const QString &date, QTabWidget *tabs, const QString &plate)> createCreditHolderPage;

signals:
    void sendPersonCenterSignalFromSub();
    void newHolderDataImportSignal();
    void sendUpdateLabelSignalFromSub();

public slots:
    void on_btnImportFile_clicked();
    void on_btnImportHB_clicked();
    void on_btnGroupManage_clicked();
    void on_btnDataIO_clicked();
    void on_btnFilesManage_clicked();
    void on_btnShowAll_clicked();
    void on_delAll_clicked();
    // Checks the date range ("E0013" when it ends before it starts, the list unchanged) and
    // reloads the list within it; runs whenever either date combo changes.
    void doSearch();
    // The workbook that explains which register files to import, for the company's market.
    void openImportExplainEx();
    void editCount(const QString &strDate);
    void editDetail(const QString &strDate);
    void editCredit(const QString &strDate);
    void deleteInfo(const QString &strDate);
    void doDateMate(const QString &strDate);
    void cancelDateMate(const QString &strDate);
    void updateProcessBar(int iRow);
    void onReachedBottom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Column widths of the list in proportion to its width; the last column takes the rest.
    void resizeFileListColumns();
    void fillRows(int upTo);
    void fitRowHeights(int from, int to);
    void applyStyles();
    void applyShareClassLayout();
    void runTool(const std::function<void(QWidget *)> &tool, const QString &name);

    Ui::holderDataManage *ui;
    QString belongsPlate;
    QTabWidget *mainTabWidget;
    RegisterImportFlow flow;
    RegisterDateActions actions;
    QList<QCOM_AnalyzeFileItem *> analyzeList;
    dbfailure::Kind analyzeListFailure = dbfailure::Kind::None; // why the last list load failed
    // Why the date boxes could not be filled (None: they were): the next search fills them, and
    // no list is read for the empty range meanwhile.
    dbfailure::Kind datesFailure = dbfailure::Kind::None;
    int totalRowCount = 0;
    int shownRowCount = 0;
    bool allRowsShown = false;
    int blankTotalsCount = 0; // rows filled since the last reload whose date lacks totals
    LumoFundProduct *fundProduct = nullptr;
    LumoStockPriceHttp *stockPriceHttp = nullptr;
    LumoTradMtMarginData *tradMtMarginData = nullptr;
};
