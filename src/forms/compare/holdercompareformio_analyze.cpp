#include "forms/compare/holdercompareformio_analyze.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbholdercompare.h"
#include "common/ChartScripts.h"
#include "common/CompareCharts.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/compare/avgcountperaccountformio.h"
#include "forms/compare/comparepagekit.h"
#include "forms/compareopeners.h"
#include "forms/excelexportflow.h"
#include "framer/daterangebar.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"
#include "forms/tablecells.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMissing = QStringLiteral("--");
constexpr int kIndicator = 14;

template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// A shown figure with digit grouping; "--" stays as it is.
QString grouped(const QString &text)
{
    return text == kMissing ? text : formatThousands(text, 0);
}

} // namespace

QStringList holderCompareFormIO_Analyze::tableHeaders()
{
    return {QStringLiteral("选择"),     QStringLiteral("股东期数"),           QStringLiteral("总户数"),
            QStringLiteral("户均持股"), QStringLiteral("机构户数"),           QStringLiteral("机构持股\n比例"),
            QStringLiteral("自然人户数"), QStringLiteral("自然人持股\n比例"), QStringLiteral("收盘价(元)")};
}

QString holderCompareFormIO_Analyze::selectedCountText(qint64 count)
{
    if (count <= kMaxSelected)
        return QStringLiteral("（已选 %1 期，最多可选 %2 期）").arg(count).arg(kMaxSelected);
    return QStringLiteral("（已选<font color='red'> %1 </font>期，最多可选<font color='red'> %2 </font>期）")
        .arg(count)
        .arg(kMaxSelected);
}

QPair<QString, QString> holderCompareFormIO_Analyze::quickPickRange(int index, const QDate &today)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString to = today.toString(format);
    switch (index) {
    case 1: return {today.addMonths(-3).toString(format), to};
    case 2: return {today.addMonths(-6).toString(format), to};
    case 3: return {today.addMonths(-12).toString(format), to};
    case 4: return {QString::number(today.year()) + QStringLiteral("-01-01"), to};
    default: return {QString(), QString()};
    }
}

QString holderCompareFormIO_Analyze::defaultExportFileName(const QString &oldest, const QString &newest)
{
    return getMarketLabel() + oldest + QStringLiteral("期 ~ ") + newest + QStringLiteral("期 对比分析.xlsx");
}

holderCompareFormIO_Analyze::holderCompareFormIO_Analyze(QTabWidget *tabWidget, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget)
{
    LOG_START("%s", "");
    buildForm();
    doInit();
    twCompareList->installEventFilter(this);
    LOG_END("%s", "");
}

holderCompareFormIO_Analyze::~holderCompareFormIO_Analyze()
{
    delete m_document;
    delete m_db;
}

void holderCompareFormIO_Analyze::buildForm()
{
    setObjectName(QStringLiteral("holderCompareFormIO_Analyze"));
    setWindowTitle(QStringLiteral("Form"));
    resize(898, 800);
    setMinimumSize(0, 800);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    // Row 1: holder class, range buttons and the register-date range.
    m_rangeBar = new DateRangeBar(background);
    m_rangeBar->setLeadingWidget(comparepage::makeTypeChoice(&lblSelectType, &cbxSelectType, &lblSelectDate));
    rows->addWidget(m_rangeBar, 1);

    // Row 2: data labels and price adjustment.
    auto *options = new QHBoxLayout;
    options->setObjectName(QStringLiteral("horizontalLayout_5"));
    options->setContentsMargins(25, 5, 10, 0);
    gbShowDatas = new QGroupBox(background);
    gbShowDatas->setObjectName(QStringLiteral("gbShowDatas"));
    gbShowDatas->setMinimumSize(530, 27);
    gbShowDatas->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoNoShowDatas", 0, 0, 75, 25);
    rdoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoShowDatas", 90, 0, 75, 25);
    // Wide enough for the whole hint in the program's font.
    lblShowDataInfo = placed<QLabel>(gbShowDatas, "lblShowDataInfo", 170, 4, 360, 20);
    gbRepairQuites = new QGroupBox(background);
    gbRepairQuites->setObjectName(QStringLiteral("gbRepairQuites"));
    gbRepairQuites->setMinimumSize(230, 27);
    gbRepairQuites->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoRepairQuities = placed<QRadioButton>(gbRepairQuites, "rdoNoRepairQuities", 0, 0, 65, 25);
    rdoBefRepairQuities = placed<QRadioButton>(gbRepairQuites, "rdoBefRepairQuities", 80, 0, 65, 25);
    rdoAftRepairQuities = placed<QRadioButton>(gbRepairQuites, "rdoAftRepairQuities", 160, 0, 65, 25);
    options->addWidget(gbShowDatas);
    options->addStretch(1);
    options->addWidget(gbRepairQuites);
    rows->addLayout(options, 0);

    // Row 3: the chart.
    auto *chart = new QVBoxLayout;
    chart->setObjectName(QStringLiteral("verticalLayout_2"));
    chart->setSpacing(0);
    chart->setContentsMargins(chart->contentsMargins().left(), chart->contentsMargins().top(),
                              chart->contentsMargins().right(), 0);
    axWidget = new WebAxWidget(background);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    axWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    chart->addWidget(axWidget);
    rows->addLayout(chart, 5);

    // Row 4: quick pick, the period table, select-all and the buttons.
    auto *listRow = new QHBoxLayout;
    listRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    listRow->setSpacing(0);
    listRow->setContentsMargins(5, listRow->contentsMargins().top(), 5, 2);
    auto *listWidget = new QWidget(background);
    listWidget->setObjectName(QStringLiteral("widget_5"));
    auto *list = new QVBoxLayout(listWidget);
    list->setObjectName(QStringLiteral("verticalLayout_5"));
    list->setSpacing(6);
    list->setContentsMargins(5, 10, 5, 0);

    auto *picks = new QHBoxLayout;
    picks->setObjectName(QStringLiteral("horizontalLayout_4"));
    picks->setSpacing(0);
    lblRangeInfo = new QLabel(listWidget);
    lblRangeInfo->setObjectName(QStringLiteral("lblRangeInfo"));
    lblRangeInfo->setFixedSize(90, 30);
    cbxRangeInfo = new QComboBox(listWidget);
    cbxRangeInfo->setObjectName(QStringLiteral("cbxRangeInfo"));
    cbxRangeInfo->setFixedSize(100, 30);
    lblSelectCountInfo = new QLabel(listWidget);
    lblSelectCountInfo->setObjectName(QStringLiteral("lblSelectCountInfo"));
    lblSelectCountInfo->setMinimumSize(250, 30);
    btnMultiCompare = new QToolButton(listWidget);
    btnMultiCompare->setObjectName(QStringLiteral("btnMultiCompare"));
    btnMultiCompare->setFixedSize(100, 32);
    btnMultiCompareLinkRelative = new QToolButton(listWidget);
    btnMultiCompareLinkRelative->setObjectName(QStringLiteral("btnMultiCompareLinkRelative"));
    btnMultiCompareLinkRelative->setFixedSize(100, 32);
    picks->addWidget(lblRangeInfo);
    picks->addSpacing(5);
    picks->addWidget(cbxRangeInfo);
    picks->addSpacing(5);
    picks->addWidget(lblSelectCountInfo);
    picks->addStretch(1);
    picks->addWidget(btnMultiCompare);
    picks->addSpacing(10);
    picks->addWidget(btnMultiCompareLinkRelative);
    list->addLayout(picks);

    twCompareList = new QTableWidget(listWidget);
    twCompareList->setObjectName(QStringLiteral("twCompareList"));
    list->addWidget(twCompareList);

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_3"));
    bottom->setSpacing(0);
    bottom->setContentsMargins(bottom->contentsMargins().left(), 0, bottom->contentsMargins().right(), 0);
    auto *selectAllHost = new QWidget(listWidget);
    selectAllHost->setObjectName(QStringLiteral("widget_3"));
    selectAllHost->setFixedSize(300, 30);
    cbxSelectAll = placed<QCheckBox>(selectAllHost, "cbxSelectAll", 0, 0, 200, 30);
    progressBar = new QProgressBar(listWidget);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMaximumSize(200, 17);
    btnExportExcel = new QToolButton(listWidget);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(100, 32);
    btnExportExcel->setLayoutDirection(Qt::RightToLeft);
    btnAccountAvgAnalyze = new QToolButton(listWidget);
    btnAccountAvgAnalyze->setObjectName(QStringLiteral("btnAccountAvgAnalyze"));
    btnAccountAvgAnalyze->setMinimumSize(100, 32);
    bottom->addWidget(selectAllHost);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnExportExcel);
    bottom->addSpacing(10);
    bottom->addWidget(btnAccountAvgAnalyze);
    list->addLayout(bottom);

    listRow->addWidget(listWidget);
    rows->addLayout(listRow, 4);

    QMetaObject::connectSlotsByName(this);
}

void holderCompareFormIO_Analyze::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    for (QRadioButton *r : {rdoNoShowDatas, rdoShowDatas, rdoNoRepairQuities, rdoBefRepairQuities, rdoAftRepairQuities}) {
        r->setStyleSheet(QSS_RADIO_BUTTON);
        r->setCursor(Qt::PointingHandCursor);
    }
    rdoNoShowDatas->setText(QStringLiteral("隐藏数据"));
    rdoNoShowDatas->setChecked(true);
    m_showDataMode = 0;
    rdoShowDatas->setText(QStringLiteral("显示数据"));
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(false));
    lblShowDataInfo->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    rdoNoRepairQuities->setText(QStringLiteral("不复权"));
    rdoNoRepairQuities->setChecked(true);
    m_priceMode = dbholderCompare::PriceUnadjusted;
    rdoBefRepairQuities->setText(QStringLiteral("前复权"));
    rdoAftRepairQuities->setText(QStringLiteral("后复权"));

    cbxSelectType->addItems(comparecharts::holderClassNames());
    cbxSelectType->setCurrentIndex(0);
    connect(cbxSelectType, &QComboBox::currentTextChanged, this, &holderCompareFormIO_Analyze::typeChangedSlot);
    for (QLabel *label : {lblRangeInfo, lblSelectCountInfo})
        label->setStyleSheet(QSS_LABEL);
    lblRangeInfo->setText(QStringLiteral("快速选择期数"));
    lblSelectCountInfo->clear();
    m_selectedCount = 0;
    cbxRangeInfo->setStyleSheet(QSS_COMBO);
    cbxRangeInfo->setItemDelegate(new QStyledItemDelegate(cbxRangeInfo));
    cbxRangeInfo->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    cbxRangeInfo->addItems({QStringLiteral("未选择"), QStringLiteral("最近三个月"), QStringLiteral("最近半年"),
                            QStringLiteral("最近一年"), QStringLiteral("本年度")});
    cbxRangeInfo->setCurrentIndex(0);
    connect(cbxRangeInfo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderCompareFormIO_Analyze::selectCbxDateRange);

    comparepage::setUpPeriodTable(twCompareList, tableHeaders());
    cbxSelectAll->setText(QStringLiteral("全选"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    connect(cbxSelectAll, &QCheckBox::clicked, this, &holderCompareFormIO_Analyze::selectAllData);

    btnMultiCompare->setText(QStringLiteral("一键对比"));
    btnMultiCompareLinkRelative->setText(QStringLiteral("一键环比"));
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnAccountAvgAnalyze->setText(QStringLiteral("户均持股分析"));
    for (QToolButton *b : {btnMultiCompare, btnMultiCompareLinkRelative})
        b->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnExportExcel->setStyleSheet(QSS_BUTTON_WHITE);
    btnAccountAvgAnalyze->setStyleSheet(QSS_BUTTON_BLUE);
    for (QWidget *w : std::initializer_list<QWidget *>{btnMultiCompare, btnMultiCompareLinkRelative, btnExportExcel,
                                                        btnAccountAvgAnalyze, cbxSelectAll})
        w->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    m_db = new dbholderCompare;
    // The whole range of the register dates, "全部" highlighted; the year buttons follow the dates.
    m_rangeBar->setDates(m_db->getDateList());
    connect(m_rangeBar, &DateRangeBar::rangeChanged, this, &holderCompareFormIO_Analyze::changeValueAndChart);

    m_document = new Document;
    connect(m_document, &Document::renderLineChart, this, &holderCompareFormIO_Analyze::buildLineChart,
            Qt::DirectConnection);
    m_pageLoaded = false;
    comparepage::loadLineChartPage(axWidget);

    // The first chart follows the chart page's load.
    showCompareAnalyzeList();
}

QCheckBox *holderCompareFormIO_Analyze::rowCheckBox(int row) const
{
    return qobject_cast<QCheckBox *>(twCompareList->cellWidget(row, 0));
}

QString holderCompareFormIO_Analyze::checkBoxStyle() const
{
    // The box sits in the middle of column 0.
    const int margin = twCompareList->columnWidth(0) / 2 - kIndicator / 2 + 1;
    return QStringLiteral("QCheckBox::indicator {width:%1px;height:%1px;}QCheckBox{margin:1px 1px 1px %2px;"
                          "background-color:transparent;}")
               .arg(kIndicator)
               .arg(margin)
        + tablecells::checkIndicatorStyle();
}

void holderCompareFormIO_Analyze::showCompareAnalyzeList()
{
    LOG_START("%s", "");
    QTableWidget *t = twCompareList;
    t->clearContents();
    const QList<QCOM_CompareAnalyzeItem *> items =
        m_db->getCompareAnalyzeList(m_rangeBar->dateFrom(), m_rangeBar->dateTo(), m_priceMode);
    t->setRowCount(items.size());
    const QString style = checkBoxStyle();
    for (int i = 0; i < items.size(); ++i) {
        const QCOM_CompareAnalyzeItem &r = *items.at(i);
        t->setRowHeight(i, 30);
        auto *box = new QCheckBox;
        box->setStyleSheet(style);
        box->setCursor(Qt::PointingHandCursor);
        connect(box, &QCheckBox::clicked, this, &holderCompareFormIO_Analyze::doRecalculateTotal);
        t->setCellWidget(i, 0, box);
        t->setItem(i, 1, comparepage::centredCell(r.currentAnalyzeDate));
        // The total is always a figure; the other columns show "--" where a figure is missing.
        auto *total = comparepage::figureCell(formatThousands(r.totalAccountCount, 0));
        t->setItem(i, 2, total);
        t->setItem(i, 3, comparepage::figureCell(grouped(r.avgHoldingCount)));
        t->setItem(i, 4, comparepage::figureCell(grouped(r.organizationAccountCount)));
        t->setItem(i, 5, comparepage::figureCell(r.organizationHoldingRatio));
        t->setItem(i, 6, comparepage::figureCell(grouped(r.naturalPersonAccountCount)));
        t->setItem(i, 7, comparepage::figureCell(r.naturalPersonHoldingRatio));
        t->setItem(i, 8, comparepage::figureCell(r.closePrice));
    }
    qDeleteAll(items);
    // The quick pick applies to the new rows; checks made by hand are gone.
    selectCbxDateRange();
    LOG_END("Return:%d", t->rowCount());
}

void holderCompareFormIO_Analyze::selectCbxDateRange()
{
    const QPair<QString, QString> range = quickPickRange(cbxRangeInfo->currentIndex(), QDate::currentDate());
    for (int i = 0; i < twCompareList->rowCount(); ++i) {
        QCheckBox *box = rowCheckBox(i);
        const QString date = twCompareList->item(i, 1) ? twCompareList->item(i, 1)->text() : QString();
        if (box)
            box->setChecked(!range.first.isEmpty() && date >= range.first && date <= range.second);
    }
    doRecalculateTotal();
}

void holderCompareFormIO_Analyze::doRecalculateTotal()
{
    qint64 count = 0;
    for (int i = 0; i < twCompareList->rowCount(); ++i)
        if (QCheckBox *box = rowCheckBox(i); box && box->isChecked())
            ++count;
    m_selectedCount = count;
    lblSelectCountInfo->setText(selectedCountText(count));
    cbxSelectAll->setChecked(count == twCompareList->rowCount());
}

void holderCompareFormIO_Analyze::selectAllData(bool checkState)
{
    const int rows = twCompareList->rowCount();
    for (int i = 0; i < rows; ++i)
        if (QCheckBox *box = rowCheckBox(i))
            box->setChecked(checkState);
    m_selectedCount = checkState ? rows : 0;
    lblSelectCountInfo->setText(selectedCountText(m_selectedCount));
}

void holderCompareFormIO_Analyze::changeValueAndChart()
{
    // The range bar has refused a first date after the last one already.
    requestChart();
    showCompareAnalyzeList();
}

void holderCompareFormIO_Analyze::requestChart()
{
    emit m_document->renderLineChart();
}

void holderCompareFormIO_Analyze::setPriceMode(int mode)
{
    m_priceMode = mode;
    requestChart();
    showCompareAnalyzeList();
}

void holderCompareFormIO_Analyze::on_rdoNoRepairQuities_clicked()
{
    setPriceMode(dbholderCompare::PriceUnadjusted);
}

void holderCompareFormIO_Analyze::on_rdoBefRepairQuities_clicked()
{
    setPriceMode(dbholderCompare::PriceForward);
}

void holderCompareFormIO_Analyze::on_rdoAftRepairQuities_clicked()
{
    setPriceMode(dbholderCompare::PriceBackward);
}

void holderCompareFormIO_Analyze::on_rdoNoShowDatas_clicked()
{
    m_showDataMode = 0;
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(false));
    requestChart();
}

void holderCompareFormIO_Analyze::on_rdoShowDatas_clicked()
{
    m_showDataMode = 1;
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(true));
    requestChart();
}

void holderCompareFormIO_Analyze::typeChangedSlot()
{
    requestChart();
}

void holderCompareFormIO_Analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_pageLoaded = true;
}

void holderCompareFormIO_Analyze::on_axWidget_ProgressChange(int a, int b)
{
    if (a == b && m_pageLoaded) {
        requestChart();
        m_pageLoaded = false;
    }
}

void holderCompareFormIO_Analyze::buildLineChart()
{
    LOG_START("%s", "");
    const QString from = m_rangeBar->dateFrom();
    const QString to = m_rangeBar->dateTo();
    const QList<QCOM_RangeDataItem *> rows = m_db->getRangeData(from, to, m_priceMode);
    const QJsonObject option =
        comparecharts::trendChartOption(rows, from, to, cbxSelectType->currentText(), m_showDataMode == 1);
    qDeleteAll(rows);
    m_chartScript = lineChartScript(chartJsonText(option), axWidget->height() - 30);
    axWidget->execScript(m_chartScript);
    LOG_END("%s", "");
}

void holderCompareFormIO_Analyze::collectCheckedDates()
{
    m_checkedDates.clear();
    for (int i = 0; i < twCompareList->rowCount(); ++i) {
        QCheckBox *box = rowCheckBox(i);
        if (box && box->isChecked() && twCompareList->item(i, 1))
            m_checkedDates << twCompareList->item(i, 1)->text();
    }
}

void holderCompareFormIO_Analyze::on_btnMultiCompare_clicked()
{
    LOG_START("%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析--一键对比"));
    collectCheckedDates();
    if (m_checkedDates.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    if (m_checkedDates.size() == 1) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0070"), QString(), QString(), this);
        return;
    }
    const QStringList dates = m_checkedDates;
    if (dates.size() == 2) {
        // The later date is the current period, the earlier the compared one.
        if (!m_db->checkCompareFilesType(dates.at(0), dates.at(1))
            && !askQuestion(QStringLiteral("Q0030"), QString(), QString(), true, this))
            return;
        CompareOpeners::openTwoPeriod(m_tabWidget, dates.at(0), dates.at(1), QString(), this);
        LOG_END("%s", "two periods");
        return;
    }
    if (m_selectedCount > kMaxSelected) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0075"), QString(), QString(), this);
        return;
    }
    if (!m_db->checkMultiCompareFilesType(dates) && !askQuestion(QStringLiteral("Q0030"), QString(), QString(), true, this))
        return;
    CompareOpeners::openMultiPeriod(m_tabWidget, dates, QString(), this);
    LOG_END("%s", "several periods");
}

void holderCompareFormIO_Analyze::on_btnMultiCompareLinkRelative_clicked()
{
    LOG_START("%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析--一键环比"));
    collectCheckedDates();
    if (m_checkedDates.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    if (m_checkedDates.size() == 1) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0070"), QString(), QString(), this);
        return;
    }
    if (m_selectedCount > kMaxSelected) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0075"), QString(), QString(), this);
        return;
    }
    const QStringList dates = m_checkedDates;
    if (!m_db->checkMultiCompareFilesType(dates) && !askQuestion(QStringLiteral("Q0030"), QString(), QString(), true, this))
        return;
    CompareOpeners::openLinked(m_tabWidget, dates, QString(), this);
    LOG_END("%s", "");
}

void holderCompareFormIO_Analyze::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析--导出Excel"));
    collectCheckedDates();
    if (m_checkedDates.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    m_newestChecked = m_checkedDates.first();
    m_oldestChecked = m_checkedDates.last();
    // The first export starts in the Documents folder, later ones in the folder chosen last.
    const QString caption = m_db->getFileUrl(QStringLiteral("1")).isEmpty() ? QStringLiteral("导出股东分组统计信息文件")
                                                                            : QStringLiteral("导出股东分期统计信息文件");
    m_exportPath = excelexportflow::askTargetPath(this, caption, defaultExportFileName(m_oldestChecked, m_newestChecked));
    if (m_exportPath.isEmpty())
        return;
    QTableWidget *t = twCompareList;
    const int count = t->rowCount();
    progressBar->setRange(0, count + 1);
    progressBar->setValue(1);
    progressBar->show();
    QStringList headers;
    for (int c = 1; c < t->columnCount(); ++c)
        headers << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
    // The ticked rows as the table shows them, newest first; the tick column is not exported.
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        progressBar->setValue(i + 1);
        QCheckBox *box = rowCheckBox(i);
        if (!box || !box->isChecked())
            continue;
        QStringList row;
        for (int c = 1; c < t->columnCount(); ++c)
            row << (t->item(i, c) ? t->item(i, c)->text() : QString());
        rows << row;
    }
    const QString sheet = m_oldestChecked + QStringLiteral("期~") + m_newestChecked + QStringLiteral("期 对比分析");
    const bool saved = excelexport::writeShownTableWorkbook(m_exportPath, sheet, headers,
                                                            {12.71, 15.71, 18.71, 14.71, 15.71, 14.71, 15.71, 12.71}, rows);
    progressBar->setValue(count + 1);
    excelexportflow::finish(this, m_exportPath, saved);
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}

void holderCompareFormIO_Analyze::on_btnAccountAvgAnalyze_clicked()
{
    if (!m_tabWidget)
        return;
    const QString title = QStringLiteral("户均持股分析");
    // The open tab is found by its exact title (the comparison tab's own title has blanks).
    for (int i = 0; i < m_tabWidget->count(); ++i) {
        if (m_tabWidget->tabText(i) == title) {
            m_tabWidget->setCurrentIndex(i);
            return;
        }
    }
    auto *frame = new avgCountPerAccountFormIO(m_tabWidget);
    m_tabWidget->addTab(frame, title);
    m_tabWidget->setCurrentIndex(m_tabWidget->count() - 1);
    m_tabWidget->setTabToolTip(m_tabWidget->currentIndex(), title);
}

bool holderCompareFormIO_Analyze::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twCompareList && event->type() == QEvent::Resize) {
        comparepage::fitPeriodTable(twCompareList, {0.06, 0.13, 0.12, 0.12, 0.12, 0.11, 0.12, 0.11});
        const QString style = checkBoxStyle();
        for (int i = 0; i < twCompareList->rowCount(); ++i)
            if (QCheckBox *box = rowCheckBox(i))
                box->setStyleSheet(style);
        const int margin = twCompareList->columnWidth(0) / 2 - kIndicator / 2 + 1;
        cbxSelectAll->setStyleSheet(
            QStringLiteral("QCheckBox::indicator {width:%1px;height:%1px;}QCheckBox{margin:1px 1px 1px %2px;"
                           "background-color:transparent;color:rgb(95,107,123);font-size:")
                .arg(kIndicator)
                .arg(margin)
            + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}")
            + tablecells::checkIndicatorStyle());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
