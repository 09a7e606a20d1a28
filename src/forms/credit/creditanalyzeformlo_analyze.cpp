/*
 * Shows the credit figures of a date range as a chart and a table and exports the table. The range
 * lives in the chart kit, and both the chart and the table ask it for the two dates and run their
 * own query through the shared query object. The table's rows are kept in m_analyzeList, which is
 * also what the export writes, so the workbook matches the table even after a later read has
 * failed. The query object has to exist before the kit is started, and the kit has to be started
 * before the table is filled.
 */
#include "forms/credit/creditanalyzeformlo_analyze.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "common/CreditAnalyzeChart.h"
#include "common/CreditExport.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/compare/comparepagekit.h"
#include "forms/rangechartkit.h"
#include "framer/daterangebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 30;
const QString kMissing = QStringLiteral("--");

// Makes a right-aligned cell. Digits are grouped when thousands is set, except for the placeholder
// "--", which is no number and passes through unchanged. The ratio column passes false and shows
// its text as read.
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
    LOG_END("%s", "");
}

creditAnalyzeFormLO_Analyze::~creditAnalyzeFormLO_Analyze()
{
    // Created without a parent in doInit(), so no widget tree frees it; the page owns it.
    delete m_db;
}

void creditAnalyzeFormLO_Analyze::buildForm()
{
    // Rows 1 to 3: the range bar (all dates, the years, the two date boxes), the value labels
    // of the chart, the chart.
    m_kit = new RangeChartKit(this, rangechart::Look(QStringLiteral("creditAnalyzeFormLO_Analyze"), 880, 730)
                                        .withOptions({25, 0, 0, 0}, 29)
                                        .withHintStyles(QSS_LABEL_NO_BORDER, QSS_LABEL_RED)
                                        .withLayoutNames({QString(), QStringLiteral("verticalLayout_6")}));
    QWidget *background = m_kit->background();
    QVBoxLayout *rows = m_kit->rows();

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
    // The bar is placed by geometry in a host of fixed size, so showing or hiding it does not move
    // the export button. It ends at 90 + 200 = 290 of the 300 wide and at 7 + 17 = 24 of the 30
    // high.
    widget3->setFixedSize(300, 30);
    progressBar = rangechart::exportProgress(widget3);
    progressBar->setGeometry(90, 7, 200, 17);
    row5->addWidget(widget3);
    btnExportExcel = rangechart::exportButton(background, QSize(101, 30), QSS_BUTTON_BLUE);
    row5->addWidget(btnExportExcel);
    rows->addLayout(row5, 0);

    // Matches slots named on_<object name>_<signal> with the children that exist at this moment.
    // It therefore stays at the end of the form's construction, and renaming a slot or an object
    // silently breaks its connection.
    QMetaObject::connectSlotsByName(this);
}

void creditAnalyzeFormLO_Analyze::doInit()
{
    // 1. Looks and texts.
    setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));

    comparepage::setUpPeriodTable(twCreditAnalyzeList, excelexport::creditAnalyzeHeaders());
    twCreditAnalyzeList->setStyleSheet(QSS_TABLE_VIEW + QStringLiteral("QTableView{alternate-background-color:rgb(250,250,250);}"));

    // 2. to 7. The query object, the whole range of the credit dates and the chart, drawn once
    // its page has loaded.
    m_db = new dbcreditAnalyze;
    // The lambda reads the dates through m_db, so the object is created first. The kit's range
    // must be settled before showCreditAnalyzeList() below, which takes both of its dates from
    // there.
    m_kit->start(this, [this] { return m_db->getDateList(); });
    m_kit->fitTableOnResize(twCreditAnalyzeList, {6, 10, 14, 14, 14, 14, 14});

    // 8. The table.
    showCreditAnalyzeList();
}

// Brings the chart and the table to the range now set in the bar. They are refreshed separately,
// since the chart may have to wait for its page while the table can be filled at once.
void creditAnalyzeFormLO_Analyze::changeValueAndChart()
{
    // The bar reports only usable ranges; a first date after the last was refused there.
    m_kit->requestChart();
    showCreditAnalyzeList();
}

void creditAnalyzeFormLO_Analyze::on_rdoNoShowDatas_clicked()
{
    m_kit->showLabels(false);
}

void creditAnalyzeFormLO_Analyze::on_rdoShowDatas_clicked()
{
    m_kit->showLabels(true);
}

void creditAnalyzeFormLO_Analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_kit->chartPageLoaded();
}

void creditAnalyzeFormLO_Analyze::on_axWidget_ProgressChange(int a, int b)
{
    m_kit->chartPageProgress(a, b);
}

DateRangeBar *creditAnalyzeFormLO_Analyze::rangeBar() const
{
    return m_kit->rangeBar();
}

// Takes the range and the label switch from the kit at the time of drawing, so a delayed drawing
// shows the current choice and not the one in force when it was requested.
void creditAnalyzeFormLO_Analyze::buildLineChart()
{
    LOG_START("%s", "");
    const QList<QCOM_CreditDateItem> rows = m_db->getCreditDate(m_kit->dateFrom(), m_kit->dateTo());
    m_kit->draw(creditAnalyzeChartOption(rows, m_kit->labelsShown()));
    LOG_END("Return:%d", int(rows.size()));
}

void creditAnalyzeFormLO_Analyze::showCreditAnalyzeList()
{
    LOG_START("Param:%s,%s", m_kit->dateFrom().toUtf8().constData(), m_kit->dateTo().toUtf8().constData());
    QTableWidget *t = twCreditAnalyzeList;
    // Without credit dates the boxes are empty and so is the table.
    const dbhealth::ReadWatch reading;
    // No dates means no query, as there is no range to ask for. The date list is also empty when
    // reading it failed, so the check below asks datesRead() to tell a failed reading from a
    // database without credit dates.
    const QList<QCOM_CreditAnalyzeItem> rows = rangeBar()->dates().isEmpty()
        ? QList<QCOM_CreditAnalyzeItem>()
        : m_db->getCreditAnalyzeList(m_kit->dateFrom(), m_kit->dateTo());
    if (!m_kit->datesRead() || reading.failed()) {
        LOG_END("Return:%s", "not read"); // the rows shown stay
        return;
    }
    // Set after a successful reading, even one with no rows, and not cleared by a later failure.
    // In that case the old rows are still in the table and in m_analyzeList, so the export may go
    // on using them.
    m_rowsRead = true;
    m_analyzeList = rows;
    t->clearContents();
    // The rows must exist before the loop, because setItem() and setCellWidget() have no effect on
    // a row outside the table.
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
        // The date is both the text and the href. linkActivated hands the href to
        // showCreditDetailInfo(), so the slot learns the date without knowing the row.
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
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder record(QStringLiteral("信用分析--导出Excel"));
    // No "nothing to export" over a table that could not be read: it is read again first.
    if (!m_rowsRead && m_kit->readDatesIfUnread())
        showCreditAnalyzeList();
    // Still false when the second attempt failed too. The click then ends without E0009, because
    // that message would claim there are no data although nothing is known about them.
    if (!m_rowsRead) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    if (m_analyzeList.isEmpty()) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing to export");
        return;
    }
    // The callback sets this flag, while the return value tells whether a target was chosen.
    // Together they give the three outcomes in the log: no target, written, and not written. The
    // callback captures by reference, so it must not outlive this call.
    bool saved = false;
    const bool asked = rangechart::exportWithProgress(
        this, progressBar, QStringLiteral("导出信用账户数据文件"), excelexport::creditAnalyzeFileName(m_analyzeList),
        m_analyzeList.size(), [&](const QString &path, const std::function<void(int)> &step) {
            m_exportPath = path;
            saved = excelexport::writeCreditAnalyzeWorkbook(path, m_analyzeList, step);
            return saved;
        });
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%s", int(m_analyzeList.size()),
              !asked ? "no target" : saved ? "written" : "not written");
}
