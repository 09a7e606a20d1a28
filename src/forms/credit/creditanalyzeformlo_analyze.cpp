#include "forms/credit/creditanalyzeformlo_analyze.h"

#include "DBSrc/dbburiedpoint.h"
#include "common/ChartScripts.h"
#include "common/CreditAnalyzeChart.h"
#include "common/CreditExport.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/excelexportflow.h"
#include "framer/daterangebar.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 37;
const QString kMissing = QStringLiteral("--");

template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QTableWidgetItem *figureItem(const QString &text, bool thousands)
{
    auto *item = new QTableWidgetItem(thousands && text != kMissing ? formatThousands(text, 0) : text);
    item->setTextAlignment(int(Qt::AlignRight | Qt::AlignVCenter));
    return item;
}

} // namespace

creditAnalyzeFormLO_Analyze::creditAnalyzeFormLO_Analyze(QTabWidget *tabWidget, const QString &sBelongsPlate,
                                                         QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_belongsPlate(sBelongsPlate)
{
    LOG_START("Param:%s", sBelongsPlate.toUtf8().constData());
    buildForm();
    doInit();
    twCreditAnalyzeList->installEventFilter(this);
    LOG_END("%s", "");
}

creditAnalyzeFormLO_Analyze::~creditAnalyzeFormLO_Analyze()
{
    delete m_document;
    delete m_db;
}

void creditAnalyzeFormLO_Analyze::buildForm()
{
    setObjectName(QStringLiteral("creditAnalyzeFormLO_Analyze"));
    setWindowTitle(QStringLiteral("Form"));
    resize(880, 730);
    setMinimumHeight(730);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setObjectName(QStringLiteral("verticalLayout_6"));
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    // Row 1: the range bar (all dates, the years, the two date boxes).
    m_rangeBar = new DateRangeBar(background);
    m_rangeBar->setObjectName(QStringLiteral("dateRangeBar"));
    rows->addWidget(m_rangeBar, 1);

    // Row 2: the value labels of the chart.
    auto *row2 = new QHBoxLayout;
    row2->setContentsMargins(25, 0, 0, 0);
    gbShowDatas = new QGroupBox(background);
    gbShowDatas->setObjectName(QStringLiteral("gbShowDatas"));
    gbShowDatas->setMinimumSize(530, 29);
    gbShowDatas->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    rdoNoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoNoShowDatas", 0, 0, 75, 25);
    rdoShowDatas = placed<QRadioButton>(gbShowDatas, "rdoShowDatas", 90, 0, 75, 25);
    lblShowDataInfo = placed<QLabel>(gbShowDatas, "lblShowDataInfo", 170, 4, 360, 20);
    row2->addWidget(gbShowDatas);
    row2->addStretch(1);
    rows->addLayout(row2, 0);

    // Row 3: the chart.
    auto *row3 = new QVBoxLayout;
    row3->setSpacing(0);
    row3->setContentsMargins(0, 0, 0, 0);
    axWidget = new WebAxWidget(background);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    axWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row3->addWidget(axWidget);
    rows->addLayout(row3, 5);

    // Row 4: the table of the dates.
    auto *row4 = new QVBoxLayout;
    row4->setContentsMargins(10, 5, 10, 5);
    twCreditAnalyzeList = new QTableWidget(background);
    twCreditAnalyzeList->setObjectName(QStringLiteral("twCreditAnalyzeList"));
    row4->addWidget(twCreditAnalyzeList);
    rows->addLayout(row4, 4);

    // Row 5: export.
    auto *row5 = new QHBoxLayout;
    row5->setContentsMargins(10, 5, 9, 5);
    row5->addStretch(1);
    auto *widget3 = new QWidget(background);
    widget3->setObjectName(QStringLiteral("widget_3"));
    widget3->setFixedSize(300, 30);
    progressBar = new QProgressBar(widget3);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(90, 7, 200, 17);
    row5->addWidget(widget3);
    btnExportExcel = new QToolButton(background);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    btnExportExcel->setMinimumSize(101, 30);
    row5->addWidget(btnExportExcel);
    rows->addLayout(row5, 0);

    QMetaObject::connectSlotsByName(this);
}

void creditAnalyzeFormLO_Analyze::doInit()
{
    // 1. Looks and texts.
    setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    for (QRadioButton *r : {rdoNoShowDatas, rdoShowDatas}) {
        r->setStyleSheet(QSS_RADIO_BUTTON);
        r->setCursor(Qt::PointingHandCursor);
    }
    rdoNoShowDatas->setText(QStringLiteral("隐藏数据"));
    rdoNoShowDatas->setChecked(true);
    rdoShowDatas->setText(QStringLiteral("显示数据"));
    lblShowDataInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblShowDataInfo->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    btnExportExcel->setText(QStringLiteral("导出Excel"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportExcel->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    QTableWidget *t = twCreditAnalyzeList;
    t->setColumnCount(8);
    t->setHorizontalHeaderLabels(excelexport::creditAnalyzeHeaders());
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *header = t->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    header->setFixedHeight(kHeaderHeight);
    header->setStyleSheet(QSS_HEADER_37);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlternatingRowColors(true);
    t->setStyleSheet(QSS_TABLE_VIEW + QStringLiteral("QTableView{alternate-background-color:rgb(250,250,250);}"));
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);

    // 2. to 5. The query object and the whole range of the credit dates.
    m_db = new dbcreditAnalyze;
    m_rangeBar->setDates(m_db->getDateList());
    connect(m_rangeBar, &DateRangeBar::rangeChanged, this, &creditAnalyzeFormLO_Analyze::changeValueAndChart);

    // 6. and 7. The chart draws once its page has loaded.
    m_document = new Document;
    connect(m_document, &Document::renderLineChart, this, &creditAnalyzeFormLO_Analyze::buildLineChart);
    m_pageLoaded = false;
    axWidget->navigate(chartPagePath(WEB_LINE_PAGE));

    // 8. The table.
    showCreditAnalyzeList();
}

void creditAnalyzeFormLO_Analyze::changeValueAndChart()
{
    // The bar reports only usable ranges; a first date after the last was refused there.
    emit m_document->renderLineChart();
    showCreditAnalyzeList();
}

void creditAnalyzeFormLO_Analyze::on_rdoNoShowDatas_clicked()
{
    m_showDataFlag = 0;
    lblShowDataInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    emit m_document->renderLineChart();
}

void creditAnalyzeFormLO_Analyze::on_rdoShowDatas_clicked()
{
    m_showDataFlag = 1;
    lblShowDataInfo->setStyleSheet(QSS_LABEL_RED);
    emit m_document->renderLineChart();
}

void creditAnalyzeFormLO_Analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_pageLoaded = true;
}

void creditAnalyzeFormLO_Analyze::on_axWidget_ProgressChange(int a, int b)
{
    if (a == b && m_pageLoaded) {
        emit m_document->renderLineChart();
        m_pageLoaded = false;
    }
}

void creditAnalyzeFormLO_Analyze::buildLineChart()
{
    LOG_START("%s", "");
    const QList<QCOM_CreditDateItem> rows = m_db->getCreditDate(m_rangeBar->dateFrom(), m_rangeBar->dateTo());
    const QJsonObject option = creditAnalyzeChartOption(rows, m_showDataFlag == 1);
    axWidget->execScript(lineChartScript(chartJsonText(option), axWidget->height() - 30));
    LOG_END("Return:%d", int(rows.size()));
}

void creditAnalyzeFormLO_Analyze::showCreditAnalyzeList()
{
    LOG_START("Param:%s,%s", m_rangeBar->dateFrom().toUtf8().constData(), m_rangeBar->dateTo().toUtf8().constData());
    QTableWidget *t = twCreditAnalyzeList;
    t->clearContents();
    // Without credit dates the boxes are empty and so is the table.
    m_analyzeList = m_rangeBar->dates().isEmpty()
        ? QList<QCOM_CreditAnalyzeItem>()
        : m_db->getCreditAnalyzeList(m_rangeBar->dateFrom(), m_rangeBar->dateTo());
    t->setRowCount(m_analyzeList.size());
    const QString linkStyle = QStringLiteral("color:rgb(16, 142, 233);TEXT-DECORATION:none;font-size:") + FONT_SIZE_NORMAL
        + QStringLiteral(";font-family:") + FONT_FAMILY + QStringLiteral(";");
    for (int i = 0; i < m_analyzeList.size(); ++i) {
        const QCOM_CreditAnalyzeItem &item = m_analyzeList.at(i);
        t->setRowHeight(i, kRowHeight);
        auto *number = new QTableWidgetItem(item.rowNo);
        number->setTextAlignment(Qt::AlignCenter);
        t->setItem(i, 0, number);
        // The date opens its credit holders.
        const QString date = item.currentAnalyzeDate.trimmed();
        auto *cell = new QWidget;
        cell->setStyleSheet(QStringLiteral("background:transparent;"));
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        auto *link = new QLabel(QStringLiteral("<a style='") + linkStyle + QStringLiteral("' href=") + date.toHtmlEscaped()
                                    + QLatin1Char('>') + date.toHtmlEscaped() + QStringLiteral("</a>"),
                                cell);
        link->setObjectName(QStringLiteral("dateLink_") + date);
        link->setTextFormat(Qt::RichText);
        link->setAlignment(Qt::AlignCenter);
        link->setCursor(Qt::PointingHandCursor);
        cellLayout->addWidget(link);
        connect(link, &QLabel::linkActivated, this, &creditAnalyzeFormLO_Analyze::showCreditDetailInfo);
        t->setCellWidget(i, 1, cell);
        t->setItem(i, 2, figureItem(item.creditHoldingCount, true));
        t->setItem(i, 3, figureItem(item.creditRatio, false));
        t->setItem(i, 4, figureItem(item.creditAccountCount, true));
        t->setItem(i, 5, figureItem(item.averageCreditHolding, true));
        t->setItem(i, 6, figureItem(item.financingBalance, true));
        t->setItem(i, 7, figureItem(item.securitiesLendingBalance, true));
    }
    LOG_END("Return:%d", int(m_analyzeList.size()));
}

void creditAnalyzeFormLO_Analyze::showCreditDetailInfo(QString sDate)
{
    LOG_START("Param:%s", sDate.toUtf8().constData());
    ClickRecorder record(QStringLiteral("信用分析--期数明细"));
    creditHolderDetailFormLO::openTab(m_tabWidget, sDate.trimmed(), m_belongsPlate);
    LOG_END("%s", "");
}

void creditAnalyzeFormLO_Analyze::on_btnExportExcel_clicked()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder record(QStringLiteral("信用分析--导出Excel"));
    if (m_analyzeList.isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing to export");
        return;
    }
    const QString path = excelexportflow::askTargetPath(this, QStringLiteral("导出信用账户数据文件"),
                                                        excelexport::creditAnalyzeFileName(m_analyzeList));
    if (path.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
        return;
    }
    m_exportPath = path;
    const int n = m_analyzeList.size();
    progressBar->setRange(0, n + 1);
    progressBar->setValue(1);
    progressBar->show();
    const bool saved = excelexport::writeCreditAnalyzeWorkbook(path, m_analyzeList,
                                                               [this](int k) { progressBar->setValue(k); });
    progressBar->setValue(n + 1);
    excelexportflow::finish(this, path, saved);
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%s", n, saved ? "written" : "not written");
}

bool creditAnalyzeFormLO_Analyze::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twCreditAnalyzeList && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        const int w = size.width();
        twCreditAnalyzeList->setColumnWidth(0, w * 6 / 100);
        twCreditAnalyzeList->setColumnWidth(1, w * 10 / 100);
        for (int c = 2; c <= 6; ++c)
            twCreditAnalyzeList->setColumnWidth(c, w * 14 / 100);
        // A 37-pixel header, whole 30-pixel rows and 2 pixels of border: no part row.
        const int whole = kHeaderHeight + 2 + kRowHeight * ((size.height() - kHeaderHeight) / kRowHeight);
        if (size.height() > kHeaderHeight && whole != size.height())
            twCreditAnalyzeList->resize(w, whole);
    }
    return QWidget::eventFilter(watched, event);
}
