/*
 * Shows the holding per account for a range of register dates as a chart and a table, and exports
 * the table as shown. The RangeChartKit holds the range, the label choice and the chart, while
 * this page reads the rows through m_db, once for the table and once for the chart. A new range
 * renews both; a new measure renews only the chart. The constructor must build the widgets before
 * doInit fills them and starts the kit.
 */
#include "forms/compare/avgcountperaccountformio_analyze.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdercompare.h"
#include "common/ChartScripts.h"
#include "common/CompareCharts.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/compare/comparepagekit.h"
#include "forms/rangechartkit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The order is fixed: showCompareAnalyzeList puts cell c of avgHoldingTableRow under caption c,
// and the export gives one width for each of the six columns.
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
    LOG_END("%s", "");
}

// m_db has no Qt parent, so it is deleted here. The date reader given to the kit uses it through
// this and must not run afterwards.
avgCountPerAccountFormIO_analyze::~avgCountPerAccountFormIO_analyze()
{
    delete m_db;
}

void avgCountPerAccountFormIO_analyze::buildForm()
{
    // Rows 1 to 3: measure, range buttons and the register-date range; data labels; the chart.
    m_kit = new RangeChartKit(this, comparepage::pageLook(QStringLiteral("avgCountPerAccountFormIO_analyze"),
                                                          comparepage::makeTypeChoice(&lblSelectType, &cbxSelectType,
                                                                                      &lblSelectDate),
                                                          false));

    // Row 4: the table and the export.
    const comparepage::ListArea area = comparepage::openListArea(m_kit->background());
    // This row holds nothing but a spacer 30 pixels high, which keeps a gap above the table.
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_4"));
    top->setSpacing(0);
    top->addSpacerItem(new QSpacerItem(40, 30, QSizePolicy::Expanding, QSizePolicy::Minimum));
    area.column->addLayout(top);
    const comparepage::ListBottom bottom = comparepage::closeListArea(area, m_kit->rows(), false, QSS_BUTTON_BLUE);
    twCompareList = bottom.table;
    progressBar = bottom.progressBar;
    btnExportExcel = bottom.exportButton;

    // Connects the on_<object name>_<signal> slots to the children that exist at this moment, so
    // it stays last. Renaming a widget or such a slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void avgCountPerAccountFormIO_analyze::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    initSelectTypeComboBox();

    comparepage::setUpPeriodTable(twCompareList, tableHeaders());

    // m_db comes before start, whose callback reads the dates through it. The table is filled
    // after start because its range comes from the kit.
    m_db = new dbholderCompare;
    m_kit->start(this, [this] { return m_db->getDateList(); });
    // Five values for six columns: the last column has none because setUpPeriodTable lets it
    // stretch over the rest.
    m_kit->fitTableOnResize(twCompareList, {18, 16, 17, 16, 17});
    // The first chart follows the chart page's load.
    showCompareAnalyzeList();
}

void avgCountPerAccountFormIO_analyze::initSelectTypeComboBox()
{
    cbxSelectType->addItems(comparecharts::avgMeasureNames());
    cbxSelectType->setCurrentIndex(0);
    // Connected after the box is filled, so that adding the items and choosing the first does not
    // ask for a chart during set-up.
    connect(cbxSelectType, &QComboBox::currentTextChanged, this, &avgCountPerAccountFormIO_analyze::typeChangedSlot);
}

// Replaces the table only after a good reading. A range without rows is a good reading too: it
// empties the table and sets m_rowsRead, whereas a failed one leaves both as they were.
void avgCountPerAccountFormIO_analyze::showCompareAnalyzeList()
{
    LOG_START("%s", "");
    QTableWidget *t = twCompareList;
    // Must exist before the query, since it is asked afterwards whether a reading failed in
    // between; an empty list alone would not tell failure from no data.
    const dbhealth::ReadWatch reading;
    const QList<QCOM_AccountAvgCountItem *> items = m_kit->datesRead()
        ? m_db->getAccountAvgCountAnalyzeList(m_kit->dateFrom(), m_kit->dateTo())
        : QList<QCOM_AccountAvgCountItem *>();
    if (!m_kit->datesRead() || reading.failed()) {
        // The list holds plain pointers that this method owns, so they are freed on this path as
        // well as after the table is filled.
        qDeleteAll(items);
        LOG_END("Return:%s", "not read"); // the rows shown stay
        return;
    }
    m_rowsRead = true;
    t->clearContents();
    t->setRowCount(items.size());
    for (int i = 0; i < items.size(); ++i) {
        t->setRowHeight(i, 30);
        const QStringList cells = comparecharts::avgHoldingTableRow(*items.at(i));
        // value(0) gives an empty text if the row came back without cells, where at(0) would be
        // out of range.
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
    m_kit->requestChart();
    showCompareAnalyzeList();
}

void avgCountPerAccountFormIO_analyze::on_rdoNoShowDatas_clicked()
{
    m_kit->showLabels(false);
}

void avgCountPerAccountFormIO_analyze::on_rdoShowDatas_clicked()
{
    m_kit->showLabels(true);
}

// The measure concerns the chart alone. The table has columns for both measures, so it is not read
// again.
void avgCountPerAccountFormIO_analyze::typeChangedSlot()
{
    m_kit->requestChart();
}

void avgCountPerAccountFormIO_analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_kit->chartPageLoaded();
}

void avgCountPerAccountFormIO_analyze::on_axWidget_ProgressChange(int a, int b)
{
    m_kit->chartPageProgress(a, b);
}

QString avgCountPerAccountFormIO_analyze::chartScript() const
{
    return m_kit->lastScript();
}

// Reads its own rows, as showCompareAnalyzeList frees the ones it used. The range is taken once so
// that the query and the chart option get the same dates, and the rows are freed only after the
// option is built from them.
void avgCountPerAccountFormIO_analyze::buildLineChart()
{
    LOG_START("%s", "");
    const QString from = m_kit->dateFrom();
    const QString to = m_kit->dateTo();
    const QList<QCOM_AccountAvgCountItem *> rows = m_db->getAccountAvgCountAnalyzeList(from, to);
    m_kit->draw(comparecharts::avgHoldingChartOption(rows, from, to, cbxSelectType->currentText(), m_kit->labelsShown()));
    qDeleteAll(rows);
    LOG_END("%s", "");
}

// Exports the table's texts without a new query, so the workbook matches the screen. The checks
// run in order: damaged database, table never read, table read but empty.
void avgCountPerAccountFormIO_analyze::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder click(QStringLiteral("户均持股分析--导出Excel"));
    // No "choose the periods" over a table that could not be read: it is read again first.
    if (!m_rowsRead && m_kit->readDatesIfUnread())
        changeValueAndChart();
    // Asked again because the second reading can fail as well; the click then ends without the
    // "E0012" message, which is meant for a table that was read and has no rows.
    if (!m_rowsRead) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "not read");
        return;
    }
    QTableWidget *t = twCompareList;
    if (t->rowCount() == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    // Kept once for both the file name and the sheet name. A range from 20230331 to 20240331 gives
    // a sheet named "20240331期~20230331期 户均持股".
    m_rangeStart = m_kit->dateFrom().trimmed();
    m_rangeEnd = m_kit->dateTo().trimmed();
    const int last = t->columnCount() - 1;
    // The callback captures t and last by reference, so it may run only while this call lasts.
    rangechart::exportWithProgress(
        this, progressBar, QStringLiteral("导出分期统计户均持股情况文件"), defaultExportFileName(m_rangeStart, m_rangeEnd),
        t->rowCount(), [&](const QString &path, const std::function<void(int)> &step) {
            QList<QStringList> rows;
            for (int i = 0; i < t->rowCount(); ++i) {
                // Counts from 1 up to the row count, the total handed to exportWithProgress above.
                step(i + 1);
                rows << rangechart::shownRow(t, i, 0, last);
            }
            const QString sheet = m_rangeEnd + QStringLiteral("期~") + m_rangeStart + QStringLiteral("期 户均持股");
            return excelexport::writeShownTableWorkbook(path, sheet, rangechart::shownHeaders(t, 0, last),
                                                        {12.71, 18.71, 18.71, 18.71, 18.71, 18.71}, rows);
        });
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}
