#include "holderdatamanage.h"
#include "ui_holderdatamanage.h"

#include "edittotalinfoform.h"
#include "holderaccountimporthbpopform.h"
#include "forms/datamanage/editdetailformlo.h"
#include "framer/tabhost.h"

#include "DBSrc/dbfundproductinfotable.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "InterfaceHttps/lumotradmtmargindata.h"
#include "app/dialogrunner.h"
#include "popForm/matedatepopform.h"
#include "popForm/setanalyzedatepopform.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <iterator>

std::function<void(QWidget *)> holderDataManage::openGroupManage;
std::function<void(QWidget *)> holderDataManage::openDataIO;
std::function<void(QWidget *)> holderDataManage::openFileLibrary;
std::function<void(QWidget *)> holderDataManage::openMergedImport;
std::function<QWidget *(const QString &, QTabWidget *, const QString &)> holderDataManage::createCreditHolderPage;

namespace {
const int kFirstPage = 40;
const int kMorePerPage = 15;
const char *const kColumns[] = {"序号", "股东期数", "数据文件", "总股本(股)", "总户数(户)", "信用户数(户)", "操作"};
const int kCreditColumn = 5;

// Which share class the page works on: credit accounts belong to the A share (or to a company
// with A shares only), so only there the credit count opens the credit holders.
enum class CreditCell { Link, Plain, Empty };
CreditCell creditCellKind(bool creditAdmitted)
{
    if (creditAdmitted)
        return CreditCell::Link;
    if (!g_appConfig)
        return CreditCell::Empty;
    const QString &structure = g_appConfig->shareStructure;
    if (structure == QLatin1String("1") || structure == QLatin1String("2"))
        return CreditCell::Plain; // B shares only, the B view, and the combined A+B view
    return CreditCell::Empty;
}

QString deleteAllText()
{
    if (g_appConfig && g_appConfig->shareStructure == QLatin1String("2")) {
        if (g_appConfig->currentStockCode == g_appConfig->aShareCode)
            return QStringLiteral("清空A股数据");
        if (g_appConfig->currentStockCode == g_appConfig->bShareCode)
            return QStringLiteral("清空B股数据");
    }
    return QStringLiteral("清空数据");
}
} // namespace

holderDataManage::holderDataManage(const QString &plate, QTabWidget *tabs, QWidget *parent)
    : QWidget(parent), ui(new Ui::holderDataManage), belongsPlate(plate), mainTabWidget(tabs)
{
    LOG_START("Param:%s", plate.toUtf8().constData());
    ui->setupUi(this);
    flow.dialogParent = this;
    connect(&flow, &RegisterImportFlow::progressVisible, this, [this](bool on) {
        ui->btnImportFile->setVisible(!on);
        ui->wImportProgressBar->setVisible(on);
        ui->lblFileName->setVisible(on);
        if (on)
            ui->wImportProgressBar->setValue(0);
    });
    connect(&flow, &RegisterImportFlow::fileAnnounced, this, [this](const QString &text) {
        ui->lblFileName->setText(text);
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
    flow.editTotals = [](const QString &date, int market, bool confirm) {
        editTotalInfoForm editor(date, market, confirm);
        return editor.exec() == QDialog::Accepted;
    };
    flow.askAnalyzeDate = &setAnalyzeDatePopForm::ask;
    flow.requestOnlineData = [this](const QString &) { requestOnlineData(); };
    actions.changed = [this] {
        initComboboxValue();
        setAnalyzeList(true);
        flow.updateLabelSettings(true);
    };
    connect(ui->tableWidget->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == ui->tableWidget->verticalScrollBar()->maximum())
            onReachedBottom();
    });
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
    qDeleteAll(analyzeList);
    delete ui;
}

void holderDataManage::doInit()
{
    LOG_START("%s", "");
    flow.loadContext();
    const bool shanghai = flow.marketCode == 4;
    const QString city = shanghai ? QStringLiteral("上海") : QStringLiteral("深圳");
    ui->lblInfo1->setText(QStringLiteral("请导入从中登结算") + city + QStringLiteral("分公司下载的股东数据文件"));
    ui->lblInfo2->setText(QStringLiteral("支持dbf、zip、excel格式文件单个或批量导入"));
    ui->lblInfo3->setText(shanghai ? QStringLiteral("分析股东整体情况，推荐导入t2（200）后覆盖导入t3（200）数据文件")
                                   : QStringLiteral("分析股东整体情况，推荐导入01数据文件"));
    ui->lblInfo4->setText(shanghai ? QStringLiteral("分析流通股东情况，推荐导入t2（100）后覆盖导入t3（100）数据文件")
                                   : QStringLiteral("分析流通股东情况，推荐导入02数据文件"));
    ui->lblInfo7->setText(QStringLiteral("声明：导入的股东数据文件只在本机使用，不会上传服务器，也无法在其他电脑共享"));
    applyShareClassLayout();
    initComboboxValue();
    setAnalyzeList(true);
    LOG_END("%s", "");
}

void holderDataManage::applyShareClassLayout()
{
    const bool ab = isABMode();
    // The combined view has no stock code to store a register under: imports, backups and the
    // other tools belong to the A and B views, so the whole import panel gives way to a notice.
    ui->widget_Head->setVisible(!ab);
    ui->btnImportFile->setVisible(!ab);
    ui->abInfoWidget->setVisible(ab);
    ui->lblABInfo->setText(QStringLiteral("温馨提示：AB股匹配页面不能进行股东名册数据导入功能，请切换至A股、B股页面进行股东"
                                          "名册的数据导入、数据备份管理等操作；"));
    ui->lblABInfo->setStyleSheet(QStringLiteral("color:rgb(233,178,29);font-size:12px;font-family:'") + FONT_FAMILY
                                 + QStringLiteral("';"));
    // The merged import joins ordinary and credit accounts, which only the A share has.
    ui->btnImportHB->setVisible(!ab && flow.importer.creditAdmitted());
    ui->delAll->setText(deleteAllText());
    ui->delAll->setCursor(Qt::PointingHandCursor);
    ui->lblHint->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:12px;font-family:'") + FONT_FAMILY
                               + QStringLiteral("';"));
    ui->lblHint->hide();
}

void holderDataManage::initComboboxValue()
{
    dbHolderDataManage store;
    const QStringList dates = store.getDateList();
    for (QComboBox *box : {ui->cmbDateFrom, ui->cmbDateTo}) {
        box->clear();
        box->addItems(dates);
    }
    // The dates come newest first: the range starts at the oldest and ends at the newest.
    if (!dates.isEmpty()) {
        ui->cmbDateFrom->setCurrentIndex(dates.size() - 1);
        ui->cmbDateTo->setCurrentIndex(0);
    }
}

void holderDataManage::setAnalyzeList(bool reload)
{
    LOG_START("%s", "");
    if (reload) {
        qDeleteAll(analyzeList);
        dbHolderDataManage store;
        analyzeList = store.getAnalyzeList(ui->cmbDateFrom->currentText(), ui->cmbDateTo->currentText(), false);
    }
    totalRowCount = analyzeList.size();
    shownRowCount = 0;
    allRowsShown = false;
    blankTotalsCount = 0;
    ui->tableWidget->setRowCount(0);
    fillRows(kFirstPage);
    dbHolderDataManage store;
    ui->delAll->setVisible(store.importFileCount() != 0);
    LOG_END("%s", "");
}

void holderDataManage::doSearch()
{
    qDeleteAll(analyzeList);
    dbHolderDataManage store;
    analyzeList = store.getAnalyzeList(ui->cmbDateFrom->currentText(), ui->cmbDateTo->currentText(), true);
    setAnalyzeList(false);
}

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
        const QString date = item->currentAnalyzeDate;
        const QString credit = item->creditAccountCount.trimmed();
        switch (creditCellKind(flow.importer.creditAdmitted())) {
        case CreditCell::Link:
            if (credit != QLatin1String("0")) {
                auto *box = new QWidget(ui->tableWidget);
                auto *boxLayout = new QHBoxLayout(box);
                boxLayout->setContentsMargins(3, 3, 3, 3);
                boxLayout->addStretch();
                auto *link = new QPushButton(formatThousands(credit), box);
                link->setObjectName(QStringLiteral("editCredit_") + date);
                link->setCursor(Qt::PointingHandCursor);
                connect(link, &QPushButton::clicked, this, [this, date] { editCredit(date); });
                boxLayout->addWidget(link);
                ui->tableWidget->setCellWidget(i, kCreditColumn, box);
                break;
            }
            Q_FALLTHROUGH();
        case CreditCell::Plain: {
            auto *plain = new QTableWidgetItem(formatThousands(credit));
            plain->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui->tableWidget->setItem(i, kCreditColumn, plain);
            break;
        }
        case CreditCell::Empty:
            break;
        }
        // A date without its totals is shown red until they are set. The combined view lists
        // matched dates whose totals come from both classes, so it marks nothing.
        if (!isABMode() && item->hasBlankTotalCount == QLatin1String("1")) {
            ++blankTotalsCount;
            for (int c = 0; c <= kCreditColumn; ++c) {
                if (QTableWidgetItem *plainItem = ui->tableWidget->item(i, c))
                    plainItem->setForeground(QColor(255, 0, 0));
            }
        }
        auto *cell = new QWidget(ui->tableWidget);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(2, 0, 2, 0);
        if (isABMode()) {
            // An unmatched date offers its pairing, a matched (combined) date the undoing.
            const bool matched = item->syncKbn != QLatin1String("0");
            auto *link = new QPushButton(matched ? QStringLiteral("取消匹配") : QStringLiteral("匹配"), cell);
            link->setObjectName((matched ? QStringLiteral("cancelMate_") : QStringLiteral("mate_")) + date + QLatin1Char('_')
                                + item->stockCode);
            const QString target = matched ? date : date + QLatin1Char(',') + item->stockCode;
            connect(link, &QPushButton::clicked, this, [this, matched, target] {
                if (matched)
                    cancelDateMate(target);
                else
                    doDateMate(target);
            });
            link->setCursor(Qt::PointingHandCursor);
            layout->addWidget(link);
            ui->tableWidget->setCellWidget(i, int(std::size(kColumns)) - 1, cell);
            continue;
        }
        auto *edit = new QPushButton(QStringLiteral("编辑合计数"), cell);
        edit->setObjectName(QStringLiteral("editCount_") + date);
        connect(edit, &QPushButton::clicked, this, [this, date] { editCount(date); });
        auto *detail = new QPushButton(QStringLiteral("编辑明细"), cell);
        detail->setObjectName(QStringLiteral("editDetail_") + date);
        connect(detail, &QPushButton::clicked, this, [this, date] { editDetail(date); });
        auto *del = new QPushButton(QStringLiteral("删除"), cell);
        del->setObjectName(QStringLiteral("delete_") + date);
        connect(del, &QPushButton::clicked, this, [this, date] { deleteInfo(date); });
        for (QPushButton *b : {detail, edit, del}) {
            b->setCursor(Qt::PointingHandCursor);
            layout->addWidget(b);
        }
        ui->tableWidget->setCellWidget(i, int(std::size(kColumns)) - 1, cell);
    }
    shownRowCount = qMax(shownRowCount, end);
    allRowsShown = shownRowCount >= totalRowCount;
    ui->lblHint->setVisible(blankTotalsCount >= 1);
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
    if (isABMode())
        return;
    flow.on_btnImportFile_clicked();
}

void holderDataManage::runTool(const std::function<void(QWidget *)> &tool, const QString &name)
{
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
    LOG_START("%s", "");
    // The dialog reads and merges; its rows are stored while it still exists.
    HolderAccountImportHBPopForm dialog(flow.marketCode);
    if (runDialog(dialog) == QDialog::Accepted)
        flow.importMerged(dialog.merge());
    LOG_END("%s", "");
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
    for (const QCOM_AnalyzeFileItem *item : qAsConst(analyzeList))
        dates << item->currentAnalyzeDate;
    actions.deleteAllData(dates);
}

void holderDataManage::editCount(const QString &strDate)
{
    editTotalInfoForm editor(strDate, flow.marketCode, false);
    if (editor.exec() == QDialog::Accepted)
        doSearch();
}

void holderDataManage::editDetail(const QString &strDate)
{
    LOG_START("Param:%s", strDate.toUtf8().constData());
    dbHolderDataManage store;
    const int kind = store.checkEditListFlg(strDate);
    if (kind == 0) {
        showError(QStringLiteral("E0036"), QString(), QString(), this);
    } else if (kind == 1) {
        showError(QStringLiteral("E0037"), QString(), QString(), this);
    } else if (mainTabWidget) {
        // The shell refreshes an editor tab by this title's ending "编辑明细".
        const QString title = QStringLiteral("【") + strDate + QStringLiteral("期】 编辑明细 ");
        QWidget *page = openOrReuseTab(mainTabWidget, title, [&] { return new EditDetailFormLo(strDate, mainTabWidget); });
        mainTabWidget->setTabToolTip(mainTabWidget->indexOf(page), title);
    }
    LOG_END("%s", "");
}

void holderDataManage::editCredit(const QString &strDate)
{
    LOG_START("Param:%s", strDate.toUtf8().constData());
    if (!createCreditHolderPage || !mainTabWidget) {
        runTool({}, QStringLiteral("信用股东"));
    } else {
        const QString title = QStringLiteral("【") + strDate + QStringLiteral("期】 信用股东 ");
        QWidget *page = openOrReuseTab(mainTabWidget, title,
                                       [&] { return createCreditHolderPage(strDate, mainTabWidget, belongsPlate); });
        mainTabWidget->setTabToolTip(mainTabWidget->indexOf(page), title);
    }
    LOG_END("%s", "");
}

void holderDataManage::deleteInfo(const QString &strDate)
{
    actions.deleteInfo(strDate);
}

bool holderDataManage::isABMode()
{
    return g_appConfig && g_appConfig->shareStructure == QLatin1String("2")
        && g_appConfig->currentStockCode != g_appConfig->aShareCode
        && g_appConfig->currentStockCode != g_appConfig->bShareCode;
}

void holderDataManage::doDateMate(const QString &strDate)
{
    LOG_START("Param:%s", strDate.toUtf8().constData());
    const QStringList parts = strDate.split(QLatin1Char(','));
    mateDatePopForm dialog(parts.value(0), parts.value(1));
    if (runDialog(dialog) == QDialog::Accepted) {
        initComboboxValue();
        doSearch();
    }
    LOG_END("%s", "");
}

void holderDataManage::cancelDateMate(const QString &strDate)
{
    // The storage action asks, undoes the pair and refreshes the list through `changed`.
    actions.cancelDateMate(strDate);
}

void holderDataManage::requestOnlineData()
{
    LOG_START("%s", "");
    if (fundProduct) {
        // The answers are stored through the table after this page may be gone, so the table
        // lives with the client; one table serves every import.
        auto *table = fundProduct->findChild<dbFundProductInfoTable *>(QString(), Qt::FindDirectChildrenOnly);
        if (!table)
            table = new dbFundProductInfoTable(fundProduct);
        fundProduct->setFundProductInfoTable(table);
        const QList<QCOM_FundProductInfo *> holders = table->getHolderInfo();
        fundProduct->sendGetFundProductInfo(holders, false);
        qDeleteAll(holders);
    }
    if (!stockPriceHttp)
        stockPriceHttp = new LumoStockPriceHttp(this);
    stockPriceHttp->sendGetStockPriceInfoRequest();
    if (!tradMtMarginData)
        tradMtMarginData = new LumoTradMtMarginData(this);
    tradMtMarginData->sendGetTradMtMarginData();
    LOG_END("%s", "");
}
