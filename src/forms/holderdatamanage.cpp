/*
 * Lists the imported register files by date and starts the work done on them: import, search,
 * editing, deletion and the separate tools. The import runs in flow, which reports back through
 * signals wired in the constructor, while deletions go through actions, whose changed callback
 * refreshes the page. The rows come from analyzeList, which this class owns; it is loaded for the
 * range in the two date boxes, so those must be filled before it is read. The table shows only the
 * first part of the list and grows as the user scrolls down.
 */
#include "holderdatamanage.h"
#include "ui_holderdatamanage.h"

#include "edittotalinfoform.h"
#include "forms/editdetailformlo.h"
#include "framer/tabhost.h"
#include "popForm/actualholdersetform.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <iterator>

// These hooks are static and so shared by all instances of the page. An empty one is allowed:
// runTool then shows a message instead of opening the tool.
std::function<void(QWidget *)> holderDataManage::openGroupManage;
std::function<void(QWidget *)> holderDataManage::openDataIO;
std::function<void(QWidget *)> holderDataManage::openFileLibrary;
std::function<void(QWidget *)> holderDataManage::openMergedImport;

namespace {
const int kFirstPage = 40;
const int kMorePerPage = 15;
const char *const kColumns[] = {"序号", "名册日期", "文件名称", "总股本(股)", "总户数(户)", "操作"};
} // namespace

holderDataManage::holderDataManage(const QString &plate, QTabWidget *tabs, QWidget *parent)
    : QWidget(parent), ui(new Ui::holderDataManage), belongsPlate(plate), mainTabWidget(tabs)
{
    LOG_START("Param:%s", plate.toUtf8().constData());
    ui->setupUi(this);
    flow.dialogParent = this;
    // The import button and the progress display replace each other, and the bar goes back to 0 on
    // showing so that no value from an earlier import remains.
    connect(&flow, &RegisterImportFlow::progressVisible, this, [this](bool on) {
        ui->btnImportFile->setVisible(!on);
        ui->wImportProgressBar->setVisible(on);
        ui->lblFileName->setVisible(on);
        if (on)
            ui->wImportProgressBar->setValue(0);
    });
    connect(&flow, &RegisterImportFlow::fileAnnounced, this, [this](const QString &text) {
        ui->lblFileName->setText(text);
        // repaint() draws at once instead of waiting for the event loop, so the file name appears
        // even while the import keeps that loop busy. updateProcessBar does the same for the bar.
        ui->lblFileName->repaint();
    });
    connect(&flow, &RegisterImportFlow::progressRange, ui->wImportProgressBar, &QProgressBar::setRange);
    connect(&flow, &RegisterImportFlow::progressValue, this, &holderDataManage::updateProcessBar);
    connect(&flow, &RegisterImportFlow::registerListChanged, this, [this] {
        initComboboxValue();
        setAnalyzeList(true);
    });
    connect(&flow, &RegisterImportFlow::searchRequested, this, &holderDataManage::doSearch);
    connect(&flow, &RegisterImportFlow::newHolderDataImportSignal, this, &holderDataManage::newHolderDataImportSignal);
    connect(&flow, &RegisterImportFlow::sendUpdateLabelSignalFromSub, this,
            &holderDataManage::sendUpdateLabelSignalFromSub);
    // Returns true only when the totals dialog was accepted, which lets the flow tell a confirmed
    // edit from a cancelled one.
    flow.editTotals = [](const QString &date, int market, bool confirm) {
        editTotalInfoForm editor(date, market, confirm);
        return editor.exec() == QDialog::Accepted;
    };
    actions.changed = [this] {
        initComboboxValue();
        setAnalyzeList(true);
        flow.updateLabelSettings(true);
    };
    // Reaching the end of the scroll range asks for more rows. Adding them extends the range, so
    // the next batch waits until the user scrolls to the new end.
    connect(ui->tableWidget->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == ui->tableWidget->verticalScrollBar()->maximum())
            onReachedBottom();
    });
    // The column count and the headers both come from kColumns. They are set before doInit, which
    // already puts rows into the table.
    ui->tableWidget->setColumnCount(int(std::size(kColumns)));
    QStringList headers;
    for (const char *c : kColumns)
        headers << QString::fromUtf8(c);
    ui->tableWidget->setHorizontalHeaderLabels(headers);
    ui->tableWidget->verticalHeader()->setVisible(false);
    ui->tableWidget->verticalHeader()->setDefaultSectionSize(30);
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->tableWidget->horizontalHeader()->setStretchLastSection(true);
    doInit();
    LOG_END("%s", "");
}

holderDataManage::~holderDataManage()
{
    // The list holds plain pointers, so its items have to be deleted one by one.
    qDeleteAll(analyzeList);
    delete ui;
}

void holderDataManage::doInit()
{
    LOG_START("%s", "");
    flow.loadContext();
    // Market code 4 selects the Shanghai wording, and any other code gets the Shenzhen one. The
    // code is read after loadContext, which has to run first.
    const bool shanghai = flow.marketCode == 4;
    const QString city = shanghai ? QStringLiteral("上海") : QStringLiteral("深圳");
    ui->lblInfo1->setText(QStringLiteral("请导入从中登结算") + city + QStringLiteral("分公司下载的股东数据文件"));
    ui->lblInfo2->setText(QStringLiteral("支持dbf、zip、excel格式文件单个或批量导入"));
    ui->lblInfo3->setText(shanghai ? QStringLiteral("分析股东整体情况，推荐导入t2（200）后覆盖导入t3（200）数据文件")
                                   : QStringLiteral("分析股东整体情况，推荐导入01数据文件"));
    ui->lblInfo4->setText(shanghai ? QStringLiteral("分析流通股东情况，推荐导入t2（100）后覆盖导入t3（100）数据文件")
                                   : QStringLiteral("分析流通股东情况，推荐导入02数据文件"));
    ui->lblInfo7->setText(QStringLiteral("声明：导入的股东数据文件只在本机使用，不会上传服务器，也无法在其他电脑共享"));
    initComboboxValue();
    setAnalyzeList(true);
    LOG_END("%s", "");
}

void holderDataManage::initComboboxValue()
{
    dbHolderDataManage store;
    const QStringList dates = store.getDateList();
    // Adding items to an empty box selects the first one, so the start box rests on the first date
    // and the end box is moved to the last: the range spans the whole list as getDateList orders
    // it. A range the user had chosen is lost. Without dates both boxes are empty and the query
    // gets empty strings.
    for (QComboBox *box : {ui->cmbDateFrom, ui->cmbDateTo}) {
        box->clear();
        box->addItems(dates);
    }
    if (!dates.isEmpty())
        ui->cmbDateTo->setCurrentIndex(dates.size() - 1);
}

// Starts the table again from the top. With reload the list is first read anew for the dates in
// the boxes; without it the present analyzeList is only redrawn, which is how doSearch uses it
// after running its own query.
void holderDataManage::setAnalyzeList(bool reload)
{
    LOG_START("%s", "");
    if (reload) {
        qDeleteAll(analyzeList);
        dbHolderDataManage store;
        analyzeList = store.getAnalyzeList(ui->cmbDateFrom->currentText(), ui->cmbDateTo->currentText(), false);
    }
    totalRowCount = analyzeList.size();
    // The counters are reset before the table is emptied, because fillRows continues from
    // shownRowCount and would otherwise skip rows.
    shownRowCount = 0;
    allRowsShown = false;
    ui->tableWidget->setRowCount(0);
    fillRows(kFirstPage);
    LOG_END("%s", "");
}

// Reads the list for the chosen dates without refilling the date boxes, so the user's range
// survives. This is why the edit dialogs refresh through here and not through initComboboxValue.
void holderDataManage::doSearch()
{
    qDeleteAll(analyzeList);
    dbHolderDataManage store;
    analyzeList = store.getAnalyzeList(ui->cmbDateFrom->currentText(), ui->cmbDateTo->currentText(), true);
    setAnalyzeList(false);
}

// Appends rows until upTo are shown or the list ends. With 50 entries the first call shows 40; at
// the bottom the target becomes 55, is capped at 50, and allRowsShown turns true. shownRowCount
// must equal the table's row count, since it is the index of the next row to insert.
void holderDataManage::fillRows(int upTo)
{
    const int end = qMin(upTo, totalRowCount);
    for (int i = shownRowCount; i < end; ++i) {
        const QCOM_AnalyzeFileItem *item = analyzeList.at(i);
        ui->tableWidget->insertRow(i);
        const QStringList cells = {QString::number(i + 1), item->currentAnalyzeDate, item->analyzeFileName,
                                   item->totalCount, item->totalAccountCount};
        for (int c = 0; c < cells.size(); ++c)
            ui->tableWidget->setItem(i, c, new QTableWidgetItem(cells.at(c)));
        auto *cell = new QWidget(ui->tableWidget);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(2, 0, 2, 0);
        // The buttons capture a copy of the date and not the item, which is deleted when the list
        // is reloaded.
        const QString date = item->currentAnalyzeDate;
        auto *edit = new QPushButton(QStringLiteral("编辑合计数"), cell);
        edit->setObjectName(QStringLiteral("editCount_") + date);
        connect(edit, &QPushButton::clicked, this, [this, date] { editCount(date); });
        auto *detail = new QPushButton(QStringLiteral("编辑明细"), cell);
        detail->setObjectName(QStringLiteral("editDetail_") + date);
        connect(detail, &QPushButton::clicked, this, [this, date] { editDetail(date); });
        auto *controlling = new QPushButton(QStringLiteral("控股股东"), cell);
        controlling->setObjectName(QStringLiteral("setActualHolder_") + date);
        connect(controlling, &QPushButton::clicked, this, [this, date] { setActualHolder(date); });
        auto *del = new QPushButton(QStringLiteral("删除"), cell);
        del->setObjectName(QStringLiteral("delete_") + date);
        connect(del, &QPushButton::clicked, this, [this, date] { deleteInfo(date); });
        // This order, not the order of creation, decides how the buttons stand in the cell:
        // detail, totals, controlling holder, delete.
        for (QPushButton *b : {detail, edit, controlling, del}) {
            b->setCursor(Qt::PointingHandCursor);
            layout->addWidget(b);
        }
        // The five texts above fill columns 0 to 4, and the buttons go into the last one, 5. The
        // table takes ownership of the cell widget.
        ui->tableWidget->setCellWidget(i, int(std::size(kColumns)) - 1, cell);
    }
    shownRowCount = qMax(shownRowCount, end);
    allRowsShown = shownRowCount >= totalRowCount;
    ui->lblRowCount->setText(QStringLiteral("显示至") + QString::number(shownRowCount) + QStringLiteral("条") +
                             QStringLiteral(" / ") + QStringLiteral("共") + QString::number(totalRowCount) +
                             QStringLiteral("条"));
}

void holderDataManage::onReachedBottom()
{
    if (!allRowsShown)
        fillRows(shownRowCount + kMorePerPage);
}

void holderDataManage::updateProcessBar(int iRow)
{
    ui->wImportProgressBar->setValue(iRow);
    ui->wImportProgressBar->repaint();
}

void holderDataManage::on_btnImportFile_clicked()
{
    flow.on_btnImportFile_clicked();
}

void holderDataManage::runTool(const std::function<void(QWidget *)> &tool, const QString &name)
{
    // A std::function without a target tests as false, so it is never called empty.
    if (tool) {
        tool(this);
        return;
    }
    PromptRequest r;
    r.icon = PromptIcon::Information;
    r.text = name + QStringLiteral("功能在此版本中尚不可用。");
    r.parent = this;
    showMessage(r);
}

void holderDataManage::on_btnImportHB_clicked()
{
    runTool(openMergedImport, QStringLiteral("合并导入"));
}

void holderDataManage::on_btnGroupManage_clicked()
{
    runTool(openGroupManage, QStringLiteral("分组管理"));
}

void holderDataManage::on_btnDataIO_clicked()
{
    runTool(openDataIO, QStringLiteral("数据备份"));
}

void holderDataManage::on_btnFileLibrary_clicked()
{
    runTool(openFileLibrary, QStringLiteral("名册文件库"));
}

void holderDataManage::on_btnSearch_clicked()
{
    doSearch();
}

void holderDataManage::on_delAll_clicked()
{
    QStringList dates;
    // Takes the dates from analyzeList and not from the table, so entries not yet scrolled into
    // view are included: with 50 loaded and 40 shown, 50 dates are passed on. Dates outside the
    // loaded range are not.
    for (const QCOM_AnalyzeFileItem *item : qAsConst(analyzeList))
        dates << item->currentAnalyzeDate;
    actions.deleteAllData(dates);
}

void holderDataManage::editCount(const QString &strDate)
{
    editTotalInfoForm editor(strDate, flow.marketCode, false);
    // Only an accepted dialog reloads the list; after a cancel the table keeps its rows and scroll
    // position.
    if (editor.exec() == QDialog::Accepted)
        doSearch();
}

void holderDataManage::editDetail(const QString &strDate)
{
    LOG_START("Param:%s", strDate.toUtf8().constData());
    dbHolderDataManage store;
    // Results 0 and 1 each stop with their own error message; any other value opens the editor,
    // provided the page was given a tab widget.
    const int kind = store.checkEditListFlg(strDate);
    if (kind == 0) {
        showError(QStringLiteral("E0036"), QString(), QString(), this);
    } else if (kind == 1) {
        showError(QStringLiteral("E0037"), QString(), QString(), this);
    } else if (mainTabWidget) {
        // The shell refreshes an editor tab by this title's ending "编辑明细".
        const QString title = QStringLiteral("【") + strDate + QStringLiteral("期】 编辑明细 ");
        // The title carries the date, so each period has its own tab title. A new page gets the
        // tab widget as its parent.
        QWidget *page = openOrReuseTab(mainTabWidget, title, [&] { return new EditDetailFormLo(strDate, mainTabWidget); });
        mainTabWidget->setTabToolTip(mainTabWidget->indexOf(page), title);
    }
    LOG_END("%s", "");
}

void holderDataManage::setActualHolder(const QString &strDate)
{
    LOG_START("Param:%s", strDate.toUtf8().constData());
    ActualHolderSetDlg dialog(strDate);
    if (dialog.exec() == QDialog::Accepted)
        doSearch();
    LOG_END("%s", "");
}

void holderDataManage::deleteInfo(const QString &strDate)
{
    // No refresh follows here, unlike after the edit dialogs; the reload for deletions sits in the
    // changed callback set in the constructor.
    actions.deleteInfo(strDate);
}
