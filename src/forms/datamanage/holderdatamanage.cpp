#include "holderdatamanage.h"
#include "ui_holderdatamanage.h"

#include "edittotalinfoform.h"
#include "holderaccountimporthbpopform.h"
#include "forms/datamanage/editdetailformlo.h"
#include "framer/tabhost.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "InterfaceHttps/lumotradmtmargindata.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "popForm/matedatepopform.h"
#include "popForm/setanalyzedatepopform.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <iterator>

std::function<void(QWidget *)> holderDataManage::openDataIO;
std::function<void(QWidget *)> holderDataManage::openFileLibrary;
std::function<void(QWidget *)> holderDataManage::openMergedImport;
std::function<QWidget *(const QString &, QTabWidget *, const QString &)> holderDataManage::createCreditHolderPage;

namespace {
const int kFirstPage = 40;
const int kMorePerPage = 15;
const char *const kColumns[] = {"序号", "股东期数", "数据文件", "总股本(股)", "总户数(户)", "信用户数(户)", "操作"};
const int kCreditColumn = 5;
// Widths of the columns before the last one, as parts of the list's width.
const double kColumnShares[] = {0.05, 0.11, 0.20, 0.14, 0.12, 0.12};

// The naming example of the market's registers, with the link to the explanation workbook
// (its target is not used: the link opens the workbook of the market).
QString namingExample(bool shanghai)
{
    const QString mark = QStringLiteral("<a style='color:rgb(254,218,126);font-weight:bold;'>%1</a>");
    const QString link = QStringLiteral("（<a href = 'importExplain' style='color:rgb(16, 142, 233);TEXT-DECORATION:none;'>"
                                        "查看导入数据说明</a>）");
    if (shanghai)
        return QStringLiteral("名册类型命名示例：") + mark.arg(QStringLiteral("t2(200)")) + QStringLiteral("：")
            + mark.arg(QStringLiteral("t2")) + QStringLiteral("99960020170630") + mark.arg(QStringLiteral("t200"))
            + QStringLiteral(".b06") + link;
    return QStringLiteral("名册类型命名示例：") + mark.arg(QStringLiteral("01")) + QStringLiteral("数据文件：DQMC")
        + mark.arg(QStringLiteral("01")) + QStringLiteral("_999000_20170515") + link;
}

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

// The actions of a row read as links.
void styleAsLink(QPushButton *button)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background-color:transparent;color:rgb(16,142,233);"
                                         "font-size:14px;font-family:'")
                          + FONT_FAMILY + QStringLiteral("';padding:0px 2px;}"));
}

// The totals editor of `date` through the dialog seam (the import's own one with `confirm`):
// not opened over totals that could not be read, whose save would store what it could not
// read (the failure is told at the end of the action). True when the totals were saved.
bool runTotalsEditor(const QString &date, int market, bool confirm)
{
    editTotalInfoForm editor(date, market, confirm);
    if (!editor.totalsRead())
        return false;
    return runDialog(editor) == QDialog::Accepted;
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
    flow.editTotals = &runTotalsEditor;
    flow.askAnalyzeDate = &setAnalyzeDatePopForm::ask;
    flow.requestOnlineData = [this](const QString &) { requestOnlineData(); };
    actions.changed = [this] {
        initComboboxValue();
        setAnalyzeList(true);
        flow.updateLabelSettings(true);
    };
    connect(ui->twAnalyzeFileList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == ui->twAnalyzeFileList->verticalScrollBar()->maximum())
            onReachedBottom();
    });
    ui->twAnalyzeFileList->setColumnCount(int(std::size(kColumns)));
    QStringList headers;
    for (const char *c : kColumns)
        headers << QString::fromUtf8(c);
    ui->twAnalyzeFileList->setHorizontalHeaderLabels(headers);
    ui->twAnalyzeFileList->verticalHeader()->setVisible(false);
    ui->twAnalyzeFileList->verticalHeader()->setDefaultSectionSize(30);
    ui->twAnalyzeFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->twAnalyzeFileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->twAnalyzeFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->twAnalyzeFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->twAnalyzeFileList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->twAnalyzeFileList->horizontalHeader()->setSectionsClickable(false);
    ui->twAnalyzeFileList->horizontalHeader()->setStretchLastSection(true);
    // A date's files stand one per line; a name wider than its column keeps its start (the
    // share class) and its end (date and kind) and loses its middle. The tool tip has them whole.
    ui->twAnalyzeFileList->setWordWrap(false);
    ui->twAnalyzeFileList->setTextElideMode(Qt::ElideMiddle);
    // Either end of the date range searches as soon as it changes (initComboboxValue refills
    // the combos without searching).
    connect(ui->cbxDateFrom, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &holderDataManage::doSearch);
    connect(ui->cbxDateTo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &holderDataManage::doSearch);
    connect(ui->lblInfo5, &QLabel::linkActivated, this, &holderDataManage::openImportExplainEx);
    doInit();
    ui->twAnalyzeFileList->installEventFilter(this);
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
    ui->lblInfo5->setText(namingExample(shanghai));
    ui->lblInfo7->setText(QStringLiteral("声明：导入的股东数据文件只在本机使用，不会上传服务器，也无法在其他电脑共享"));
    applyStyles();
    applyShareClassLayout();
    initComboboxValue();
    setAnalyzeList(true);
    LOG_END("%s", "");
}

void holderDataManage::applyStyles()
{
    const QString font = QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';");
    for (QLabel *label : {ui->lblInfo1, ui->lblInfo2, ui->lblInfo3, ui->lblInfo4, ui->lblInfo5})
        label->setStyleSheet(QStringLiteral("color:rgb(154,157,162);font-size:14px") + font);
    ui->lblInfo7->setStyleSheet(QStringLiteral("color:rgb(255,0,0);font-size:12px") + font);
    for (QLabel *label : {ui->lblDateRange, ui->lblDateRangeTo, ui->lblShowCount})
        label->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:14px") + font);
    for (QComboBox *box : {ui->cbxDateFrom, ui->cbxDateTo}) {
        box->setStyleSheet(QSS_COMBO);
        box->setCursor(Qt::PointingHandCursor);
    }
    // The import is the page's action (a filled blue button); the tools beside it and the
    // list's buttons are plain white buttons.
    ui->btnImportFile->setStyleSheet(QSS_BUTTON_BLUE);
    ui->btnImportFile->setFixedSize(120, 32);
    const QList<QPushButton *> tools{ui->btnImportHB, ui->btnFilesManage, ui->btnGroupManage, ui->btnDataIO};
    for (QPushButton *button : tools)
        button->setFixedSize(105, 32);
    for (QPushButton *button : tools + QList<QPushButton *>{ui->btnShowAll, ui->delAll})
        button->setStyleSheet(QSS_BUTTON_WHITE);
    for (QPushButton *button : tools + QList<QPushButton *>{ui->btnImportFile, ui->btnShowAll, ui->delAll})
        button->setCursor(Qt::PointingHandCursor);
    ui->twAnalyzeFileList->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}"));
    ui->twAnalyzeFileList->horizontalHeader()->setStyleSheet(QSS_HEADER_32);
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
    ui->lblHint->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:12px;font-family:'") + FONT_FAMILY
                               + QStringLiteral("';"));
    ui->lblHint->hide();
}

void holderDataManage::initComboboxValue()
{
    LOG_START("%s", "");
    dbHolderDataManage store;
    const dbhealth::ReadWatch watch;
    const QStringList dates = store.getDateList();
    datesFailure = watch.cause();
    const QSignalBlocker blockFrom(ui->cbxDateFrom);
    const QSignalBlocker blockTo(ui->cbxDateTo);
    for (QComboBox *box : {ui->cbxDateFrom, ui->cbxDateTo}) {
        box->clear();
        box->addItems(dates);
    }
    // The dates come newest first: the range starts at the oldest and ends at the newest.
    if (!dates.isEmpty()) {
        ui->cbxDateFrom->setCurrentIndex(dates.size() - 1);
        ui->cbxDateTo->setCurrentIndex(0);
    }
    LOG_END("%s", "");
}

void holderDataManage::setAnalyzeList(bool useDateRange)
{
    LOG_START("Param:%s", useDateRange ? "1" : "0");
    dbHolderDataManage store;
    if (useDateRange && datesFailure != dbfailure::Kind::None) {
        analyzeListFailure = datesFailure;
        if (shownRowCount == 0)
            ui->lblShowCount->setText(getMessageText(QStringLiteral("E0130")));
        LOG_END("%s", "no dates");
        return;
    }
    const dbhealth::ReadWatch watch;
    const QList<QCOM_AnalyzeFileItem *> listed =
        store.getAnalyzeList(ui->cbxDateFrom->currentText(), ui->cbxDateTo->currentText(), useDateRange);
    analyzeListFailure = store.lastError().isEmpty() ? dbfailure::Kind::None
                                                     : dbfailure::firstKnown(store.failureKind(), dbfailure::Kind::Other);
    const int files = store.importFileCount();
    if (analyzeListFailure != dbfailure::Kind::None || watch.failed()) {
        // A list that could not be read is no empty list: the dates shown stay (and count as
        // not read for clearing them, analyzeListFailure).
        analyzeListFailure = dbfailure::firstKnown(analyzeListFailure, watch.cause());
        qDeleteAll(listed);
        if (shownRowCount == 0)
            ui->lblShowCount->setText(getMessageText(QStringLiteral("E0130")));
        LOG_END("%s", "not read");
        return;
    }
    qDeleteAll(analyzeList);
    analyzeList = listed;
    totalRowCount = analyzeList.size();
    shownRowCount = 0;
    allRowsShown = false;
    blankTotalsCount = 0;
    ui->twAnalyzeFileList->setRowCount(0);
    fillRows(kFirstPage);
    if (ui->twAnalyzeFileList->rowCount() > 0)
        ui->twAnalyzeFileList->selectRow(0);
    ui->delAll->setVisible(files != 0);
    LOG_END("%s", "");
}

void holderDataManage::doSearch()
{
    LOG_START("%s", "");
    if (datesFailure != dbfailure::Kind::None) {
        // Opened while the dates could not be read: their boxes are empty, not a range.
        initComboboxValue();
        setAnalyzeList(false);
        LOG_END("%s", "dates read again");
        return;
    }
    // Dates are "yyyy-MM-dd": text order is date order.
    if (ui->cbxDateTo->currentText() < ui->cbxDateFrom->currentText()) {
        showError(QStringLiteral("E0013"), QString(), QString(), this);
        return;
    }
    setAnalyzeList(true);
    LOG_END("%s", "");
}

void holderDataManage::on_btnShowAll_clicked()
{
    initComboboxValue();
    setAnalyzeList(false);
}

bool holderDataManage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->twAnalyzeFileList && event->type() == QEvent::Resize) {
        resizeFileListColumns();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void holderDataManage::resizeFileListColumns()
{
    const int width = ui->twAnalyzeFileList->width();
    for (int c = 0; c < int(std::size(kColumnShares)); ++c)
        ui->twAnalyzeFileList->setColumnWidth(c, int(width * kColumnShares[c]));
    fitRowHeights(0, ui->twAnalyzeFileList->rowCount());
}

void holderDataManage::fitRowHeights(int from, int to)
{
    // A date's several files stand one per line; a row is never lower than the list's 30 pixels.
    QTableWidget *t = ui->twAnalyzeFileList;
    for (int r = from; r < to; ++r) {
        t->resizeRowToContents(r);
        t->setRowHeight(r, qMax(30, t->rowHeight(r)));
    }
}

void holderDataManage::fillRows(int upTo)
{
    const int end = qMin(upTo, totalRowCount);
    for (int i = shownRowCount; i < end; ++i) {
        const QCOM_AnalyzeFileItem *item = analyzeList.at(i);
        ui->twAnalyzeFileList->insertRow(i);
        // A total not set yet shows "--"; one set to 0 shows "0".
        auto total = [](const QString &value) {
            return value.trimmed().isEmpty() ? QStringLiteral("--") : formatThousands(value.trimmed());
        };
        const QString files = QString(item->analyzeFileName).replace(QLatin1Char(','), QLatin1Char('\n'));
        const QStringList cells = {QString::number(i + 1), item->currentAnalyzeDate.trimmed(), files,
                                   total(item->totalCount), total(item->totalAccountCount)};
        const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                        Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cellItem = new QTableWidgetItem(cells.at(c));
            cellItem->setTextAlignment(aligns[c]);
            ui->twAnalyzeFileList->setItem(i, c, cellItem);
        }
        ui->twAnalyzeFileList->item(i, 2)->setToolTip(files);
        const QString date = item->currentAnalyzeDate;
        const QString credit = item->creditAccountCount.trimmed();
        switch (creditCellKind(flow.importer.creditAdmitted())) {
        case CreditCell::Link:
            if (credit != QLatin1String("0")) {
                auto *box = new QWidget(ui->twAnalyzeFileList);
                auto *boxLayout = new QHBoxLayout(box);
                boxLayout->setContentsMargins(3, 3, 3, 3);
                boxLayout->addStretch();
                auto *link = new QPushButton(formatThousands(credit), box);
                link->setObjectName(QStringLiteral("editCredit_") + date);
                styleAsLink(link);
                connect(link, &QPushButton::clicked, this, [this, date] { editCredit(date); });
                boxLayout->addWidget(link);
                ui->twAnalyzeFileList->setCellWidget(i, kCreditColumn, box);
                break;
            }
            Q_FALLTHROUGH();
        case CreditCell::Plain: {
            auto *plain = new QTableWidgetItem(formatThousands(credit));
            plain->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui->twAnalyzeFileList->setItem(i, kCreditColumn, plain);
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
                if (QTableWidgetItem *plainItem = ui->twAnalyzeFileList->item(i, c))
                    plainItem->setForeground(QColor(255, 0, 0));
            }
        }
        auto *cell = new QWidget(ui->twAnalyzeFileList);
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
            styleAsLink(link);
            layout->addStretch();
            layout->addWidget(link);
            layout->addStretch();
            ui->twAnalyzeFileList->setCellWidget(i, int(std::size(kColumns)) - 1, cell);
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
        layout->setSpacing(5);
        for (QPushButton *b : {detail, edit, del}) {
            styleAsLink(b);
            layout->addWidget(b);
        }
        layout->addStretch();
        ui->twAnalyzeFileList->setCellWidget(i, int(std::size(kColumns)) - 1, cell);
    }
    fitRowHeights(shownRowCount, end);
    shownRowCount = qMax(shownRowCount, end);
    allRowsShown = shownRowCount >= totalRowCount;
    ui->lblHint->setVisible(blankTotalsCount >= 1);
    ui->lblShowCount->setText(QStringLiteral("显示至") + QString::number(shownRowCount) + QStringLiteral("条") +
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

// The groups are managed in the personal centre, whose second section lists them.
void holderDataManage::on_btnGroupManage_clicked() { emit sendPersonCenterSignalFromSub(); }

void holderDataManage::on_btnDataIO_clicked()
{
    LOG_START("%s", "");
    runTool(openDataIO, QStringLiteral("数据备份管理"));
    LOG_END("%s", "");
}

void holderDataManage::on_btnFilesManage_clicked()
{
    LOG_START("%s", "");
    runTool(openFileLibrary, QStringLiteral("名册文件管理"));
    LOG_END("%s", "");
}

void holderDataManage::openImportExplainEx()
{
    const QString name = flow.marketCode == 4 ? QStringLiteral("ImportExplainSH.xlsx") : QStringLiteral("ImportExplainSZ.xlsx");
    const QString path = installFilePath(name);
    if (!MainWindow::openUrl(QUrl::fromLocalFile(path)))
        LOG_PROCESS("Error:cannot open %s", path.toUtf8().constData());
}

void holderDataManage::on_delAll_clicked()
{
    QStringList dates;
    for (const QCOM_AnalyzeFileItem *item : qAsConst(analyzeList))
        dates << item->currentAnalyzeDate;
    actions.deleteAllData(dates, analyzeListFailure);
}

void holderDataManage::editCount(const QString &strDate)
{
    if (runTotalsEditor(strDate, flow.marketCode, false))
        doSearch();
}

void holderDataManage::editDetail(const QString &strDate)
{
    LOG_START("Param:%s", strDate.toUtf8().constData());
    dbHolderDataManage store;
    const dbhealth::ReadWatch reading;
    const int kind = store.checkEditListFlg(strDate);
    if (reading.failed()) {
        // No "the date has no holdings" from a reading that failed; the failure is told.
        LOG_END("%s", "not read");
        return;
    }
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
    const dbhealth::ReadWatch reading;
    mateDatePopForm dialog(parts.value(0), parts.value(1));
    // No pairing offered over candidates that could not be read (the failure is told).
    if (reading.failed()) {
        LOG_END("%s", "not read");
        return;
    }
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
