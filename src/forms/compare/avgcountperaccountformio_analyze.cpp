#include "forms/compare/avgcountperaccountformio_analyze.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbholdercompare.h"
#include "common/ChartScripts.h"
#include "common/CompareCharts.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/compare/comparepagekit.h"
#include "forms/excelexportflow.h"
#include "framer/daterangebar.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

QStringList avgCountPerAccountFormIO_analyze::tableHeaders()
{
    return {QStringLiteral("股东期数"),           QStringLiteral("户均总持股(股)"),     QStringLiteral("机构合计持股(股)"),
            QStringLiteral("机构户均持股(股)"),   QStringLiteral("自然人合计持股(股)"), QStringLiteral("自然人户均持股(股)")};
}

QString avgCountPerAccountFormIO_analyze::defaultExportFileName(const QString &rangeStart, const QString &rangeEnd)
{
    return getMarketLabel() + rangeEnd + QStringLiteral("期 ~ ") + rangeStart + QStringLiteral("期 户均持股情况.xlsx");
}

avgCountPerAccountFormIO_analyze::avgCountPerAccountFormIO_analyze(QTabWidget *tabWidget, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget)
{
    LOG_START("%s", "");
    buildForm();
    doInit();
    twCompareList->installEventFilter(this);
    LOG_END("%s", "");
}

avgCountPerAccountFormIO_analyze::~avgCountPerAccountFormIO_analyze()
{
    delete m_document;
    delete m_db;
}

void avgCountPerAccountFormIO_analyze::buildForm()
{
    setObjectName(QStringLiteral("avgCountPerAccountFormIO_analyze"));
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

    // Row 1: measure, range buttons and the register-date range.
    m_rangeBar = new DateRangeBar(background);
    m_rangeBar->setLeadingWidget(comparepage::makeTypeChoice(&lblSelectType, &cbxSelectType, &lblSelectDate));
    rows->addWidget(m_rangeBar, 1);

    // Row 2: data labels.
    auto *options = new QHBoxLayout;
    options->setObjectName(QStringLiteral("horizontalLayout_5"));
    options->setContentsMargins(25, 5, 10, 0);
    gbShowDatas = new QGroupBox(background);
    gbShowDatas->setObjectName(QStringLiteral("gbShowDatas"));
    gbShowDatas->setMinimumSize(530, 27);
    gbShowDatas->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoNoShowDatas", 0, 0, 75, 25);
    rdoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoShowDatas", 90, 0, 75, 25);
    lblShowDataInfo = placed<QLabel>(gbShowDatas, "lblShowDataInfo", 170, 4, 360, 20);
    options->addWidget(gbShowDatas);
    options->addStretch(1);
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

    // Row 4: the table and the export.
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
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_4"));
    top->setSpacing(0);
    top->addSpacerItem(new QSpacerItem(40, 30, QSizePolicy::Expanding, QSizePolicy::Minimum));
    list->addLayout(top);
    twCompareList = new QTableWidget(listWidget);
    twCompareList->setObjectName(QStringLiteral("twCompareList"));
    list->addWidget(twCompareList);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_3"));
    bottom->setSpacing(0);
    bottom->setContentsMargins(bottom->contentsMargins().left(), 0, bottom->contentsMargins().right(), 0);
    auto *empty = new QWidget(listWidget);
    empty->setObjectName(QStringLiteral("widget_3"));
    empty->setFixedSize(300, 30);
    progressBar = new QProgressBar(listWidget);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMaximumSize(200, 17);
    btnExportExcel = new QToolButton(listWidget);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(100, 32);
    btnExportExcel->setLayoutDirection(Qt::RightToLeft);
    bottom->addWidget(empty);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnExportExcel);
    list->addLayout(bottom);
    listRow->addWidget(listWidget);
    rows->addLayout(listRow, 4);

    QMetaObject::connectSlotsByName(this);
}

void avgCountPerAccountFormIO_analyze::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    for (QRadioButton *r : {rdoNoShowDatas, rdoShowDatas}) {
        r->setStyleSheet(QSS_RADIO_BUTTON);
        r->setCursor(Qt::PointingHandCursor);
    }
    rdoNoShowDatas->setText(QStringLiteral("隐藏数据"));
    rdoNoShowDatas->setChecked(true);
    m_showDataMode = 0;
    rdoShowDatas->setText(QStringLiteral("显示数据"));
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(false));
    lblShowDataInfo->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    initSelectTypeComboBox();

    comparepage::setUpPeriodTable(twCompareList, tableHeaders());
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    m_db = new dbholderCompare;
    m_rangeBar->setDates(m_db->getDateList());
    connect(m_rangeBar, &DateRangeBar::rangeChanged, this, &avgCountPerAccountFormIO_analyze::changeValueAndChart);

    m_document = new Document;
    connect(m_document, &Document::renderLineChart, this, &avgCountPerAccountFormIO_analyze::buildLineChart,
            Qt::DirectConnection);
    m_pageLoaded = false;
    comparepage::loadLineChartPage(axWidget);

    // The first chart follows the chart page's load.
    showCompareAnalyzeList();
}

void avgCountPerAccountFormIO_analyze::initSelectTypeComboBox()
{
    cbxSelectType->addItems(comparecharts::avgMeasureNames());
    cbxSelectType->setCurrentIndex(0);
    connect(cbxSelectType, &QComboBox::currentTextChanged, this, &avgCountPerAccountFormIO_analyze::typeChangedSlot);
}

void avgCountPerAccountFormIO_analyze::showCompareAnalyzeList()
{
    LOG_START("%s", "");
    QTableWidget *t = twCompareList;
    t->clearContents();
    const QList<QCOM_AccountAvgCountItem *> items =
        m_db->getAccountAvgCountAnalyzeList(m_rangeBar->dateFrom(), m_rangeBar->dateTo());
    t->setRowCount(items.size());
    for (int i = 0; i < items.size(); ++i) {
        t->setRowHeight(i, 30);
        const QStringList cells = comparecharts::avgHoldingTableRow(*items.at(i));
        t->setItem(i, 0, comparepage::centredCell(cells.value(0)));
        for (int c = 1; c < cells.size(); ++c)
            t->setItem(i, c, comparepage::figureCell(cells.at(c)));
    }
    qDeleteAll(items);
    LOG_END("Return:%d", t->rowCount());
}

void avgCountPerAccountFormIO_analyze::changeValueAndChart()
{
    // The range bar has refused a first date after the last one already.
    requestChart();
    showCompareAnalyzeList();
}

void avgCountPerAccountFormIO_analyze::requestChart()
{
    emit m_document->renderLineChart();
}

void avgCountPerAccountFormIO_analyze::on_rdoNoShowDatas_clicked()
{
    m_showDataMode = 0;
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(false));
    requestChart();
}

void avgCountPerAccountFormIO_analyze::on_rdoShowDatas_clicked()
{
    m_showDataMode = 1;
    lblShowDataInfo->setStyleSheet(comparepage::hintStyle(true));
    requestChart();
}

void avgCountPerAccountFormIO_analyze::typeChangedSlot()
{
    requestChart();
}

void avgCountPerAccountFormIO_analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_pageLoaded = true;
}

void avgCountPerAccountFormIO_analyze::on_axWidget_ProgressChange(int a, int b)
{
    if (a == b && m_pageLoaded) {
        requestChart();
        m_pageLoaded = false;
    }
}

void avgCountPerAccountFormIO_analyze::buildLineChart()
{
    LOG_START("%s", "");
    const QString from = m_rangeBar->dateFrom();
    const QString to = m_rangeBar->dateTo();
    const QList<QCOM_AccountAvgCountItem *> rows = m_db->getAccountAvgCountAnalyzeList(from, to);
    const QJsonObject option =
        comparecharts::avgHoldingChartOption(rows, from, to, cbxSelectType->currentText(), m_showDataMode == 1);
    qDeleteAll(rows);
    m_chartScript = lineChartScript(chartJsonText(option), axWidget->height() - 30);
    axWidget->execScript(m_chartScript);
    LOG_END("%s", "");
}

void avgCountPerAccountFormIO_analyze::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder click(QStringLiteral("户均持股分析--导出Excel"));
    QTableWidget *t = twCompareList;
    const int count = t->rowCount();
    if (count == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    m_rangeStart = m_rangeBar->dateFrom().trimmed();
    m_rangeEnd = m_rangeBar->dateTo().trimmed();
    m_exportPath = excelexportflow::askTargetPath(this, QStringLiteral("导出分期统计户均持股情况文件"),
                                                  defaultExportFileName(m_rangeStart, m_rangeEnd));
    if (m_exportPath.isEmpty())
        return;
    progressBar->setRange(0, count + 1);
    progressBar->setValue(1);
    progressBar->show();
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        progressBar->setValue(i + 1);
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c)
            row << (t->item(i, c) ? t->item(i, c)->text() : QString());
        rows << row;
    }
    const QString sheet = m_rangeEnd + QStringLiteral("期~") + m_rangeStart + QStringLiteral("期 户均持股");
    const bool saved = excelexport::writeShownTableWorkbook(m_exportPath, sheet, headers,
                                                            {12.71, 18.71, 18.71, 18.71, 18.71, 18.71}, rows);
    progressBar->setValue(count + 1);
    excelexportflow::finish(this, m_exportPath, saved);
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}

bool avgCountPerAccountFormIO_analyze::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twCompareList && event->type() == QEvent::Resize) {
        comparepage::fitPeriodTable(twCompareList, {0.18, 0.16, 0.17, 0.16, 0.17});
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
