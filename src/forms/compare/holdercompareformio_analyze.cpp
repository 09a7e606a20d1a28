/*
 * Shows holder counts, holdings and close prices for a range of register dates as a table with
 * tick boxes and a trend chart, and compares, links or exports the ticked periods. The
 * RangeChartKit holds the range, price mode and chart, m_checks handles the tick column with its
 * count, and m_db does the readings. A new range re-reads the table, which drops ticks made by
 * hand and applies the quick pick again. m_periodsRead tells whether the table was ever read;
 * actions on ticks depend on it and try a new reading first where needed.
 */
#include "forms/compare/holdercompareformio_analyze.h"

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
#include "forms/compare/avgcountperaccountformio.h"
#include "forms/compare/comparepagekit.h"
#include "forms/rangechartkit.h"
#include "framer/tabhost.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMissing = QStringLiteral("--");

// A shown figure with digit grouping; "--" stays as it is.
QString grouped(const QString &text)
{
    return text == kMissing ? text : formatThousands(text, 0);
}

} // namespace

// Column 0 is for the tick boxes; showCompareAnalyzeList fills columns 1 to 8 by number in this
// order, and the export starts at column 1. The line breaks split long captions over two lines.
QStringList holderCompareFormIO_Analyze::tableHeaders()
{
    return {QStringLiteral("选择"),     QStringLiteral("股东期数"),           QStringLiteral("总户数"),
            QStringLiteral("户均持股"), QStringLiteral("机构户数"),           QStringLiteral("机构持股\n比例"),
            QStringLiteral("自然人户数"), QStringLiteral("自然人持股\n比例"), QStringLiteral("收盘价(元)")};
}

// The older period comes first, unlike the average page's file name: 20230331 and 20240331 give
// "20230331期 ~ 20240331期 对比分析.xlsx" after the market label.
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
    LOG_END("%s", "");
}

// m_db has no Qt parent and is deleted here. The functions given to the kit and those from
// comparable() reach it through this, so none may run afterwards.
holderCompareFormIO_Analyze::~holderCompareFormIO_Analyze()
{
    delete m_db;
}

void holderCompareFormIO_Analyze::buildForm()
{
    // Rows 1 to 3: holder class, range buttons and the register-date range; data labels and
    // price adjustment; the chart.
    m_kit = new RangeChartKit(this, comparepage::pageLook(QStringLiteral("holderCompareFormIO_Analyze"),
                                                          comparepage::makeTypeChoice(&lblSelectType, &cbxSelectType,
                                                                                      &lblSelectDate),
                                                          true));

    // Row 4: quick pick, the period table, select-all and the buttons.
    const comparepage::ListArea area = comparepage::openListArea(m_kit->background());
    auto *picks = new QHBoxLayout;
    picks->setObjectName(QStringLiteral("horizontalLayout_4"));
    picks->setSpacing(0);
    const rangechart::PickRow pickRow = rangechart::buildPickRow(area.widget, picks, QStringLiteral("btnMultiCompare"),
                                                                 QStringLiteral("btnMultiCompareLinkRelative"));
    // The kit code creates these widgets; the page keeps pointers to them for doInit and the
    // slots.
    lblRangeInfo = pickRow.label;
    cbxRangeInfo = pickRow.picks;
    lblSelectCountInfo = pickRow.count;
    btnMultiCompare = pickRow.compare;
    btnMultiCompareLinkRelative = pickRow.link;
    area.column->addLayout(picks);
    const comparepage::ListBottom bottom = comparepage::closeListArea(area, m_kit->rows(), true, QSS_BUTTON_WHITE);
    twCompareList = bottom.table;
    cbxSelectAll = bottom.selectAll;
    progressBar = bottom.progressBar;
    btnExportExcel = bottom.exportButton;
    btnAccountAvgAnalyze = new QToolButton(area.widget);
    btnAccountAvgAnalyze->setObjectName(QStringLiteral("btnAccountAvgAnalyze"));
    btnAccountAvgAnalyze->setMinimumSize(100, 32);
    bottom.row->addSpacing(10);
    // Added after closeListArea has placed the export button, so this one stands at the far right.
    bottom.row->addWidget(btnAccountAvgAnalyze);

    // Stays last: it links the on_... slots only to children that already exist under the matching
    // object names, btnAccountAvgAnalyze among them. Slots named otherwise, such as
    // typeChangedSlot, are connected by hand in doInit.
    QMetaObject::connectSlotsByName(this);
}

void holderCompareFormIO_Analyze::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    cbxSelectType->addItems(comparecharts::holderClassNames());
    cbxSelectType->setCurrentIndex(0);
    // Connected only after the box is filled, so that set-up does not ask for a chart.
    connect(cbxSelectType, &QComboBox::currentTextChanged, this, &holderCompareFormIO_Analyze::typeChangedSlot);
    lblSelectCountInfo->setStyleSheet(QSS_LABEL);
    m_selectedCount = 0;
    // A styled delegate makes the drop-down entries follow the style sheet.
    cbxRangeInfo->setItemDelegate(new QStyledItemDelegate(cbxRangeInfo));
    // setWindowFlags replaces all flags, so Qt::Popup has to be named again; without it the list
    // would no longer close on a click outside. The other two remove the frame and the shadow.
    cbxRangeInfo->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // The slot takes no index and reads it from the box, so showCompareAnalyzeList can call it
    // directly too.
    connect(cbxRangeInfo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderCompareFormIO_Analyze::selectCbxDateRange);

    comparepage::setUpPeriodTable(twCompareList, tableHeaders());
    cbxSelectAll->setText(QStringLiteral("全选"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    // clicked comes from the user's click and not from setChecked, so code that updates this box
    // to match the rows does not set off selectAllData.
    connect(cbxSelectAll, &QCheckBox::clicked, this, &holderCompareFormIO_Analyze::selectAllData);

    btnAccountAvgAnalyze->setText(QStringLiteral("户均持股分析"));
    btnAccountAvgAnalyze->setStyleSheet(QSS_BUTTON_BLUE);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAccountAvgAnalyze, cbxSelectAll})
        w->setCursor(Qt::PointingHandCursor);

    // The order matters: start needs m_db for the dates, and the first filling of the table needs
    // both the kit's range and m_checks.
    m_db = new dbholderCompare;
    // The 1 is the column into which showCompareAnalyzeList writes the period dates.
    m_checks = {twCompareList, 1, lblSelectCountInfo, cbxSelectAll};
    m_kit->start(this, [this] { return m_db->getDateList(); });
    // Eight values for nine columns; the last column stretches over the rest.
    m_kit->fitTableOnResize(twCompareList, {6, 13, 12, 12, 12, 11, 12, 11}, cbxSelectAll);
    // The first chart follows the chart page's load.
    showCompareAnalyzeList();
}

// Reads the periods of the range and, only if that worked, rebuilds every row with a new tick box.
// A range without periods is a good reading and leaves an empty table.
void holderCompareFormIO_Analyze::showCompareAnalyzeList()
{
    LOG_START("%s", "");
    QTableWidget *t = twCompareList;
    // Created before the query so that it covers it; failed() then tells a broken reading from a
    // range without periods.
    const dbhealth::ReadWatch reading;
    const QList<QCOM_CompareAnalyzeItem *> items = m_kit->datesRead()
        ? m_db->getCompareAnalyzeList(m_kit->dateFrom(), m_kit->dateTo(), m_kit->priceMode())
        : QList<QCOM_CompareAnalyzeItem *>();
    if (!m_kit->datesRead() || reading.failed()) {
        // The periods shown (and their checks) stay; a table that shows none says so.
        qDeleteAll(items);
        // If the very first reading fails, the table has nothing to show and says so. If a later
        // one fails, the earlier periods and their ticks stay usable, and m_periodsRead stays
        // true.
        if (!m_periodsRead)
            m_checks.showUnread();
        LOG_END("Return:%s", "not read");
        return;
    }
    // Set before selectCbxDateRange is called below, which returns at once while this is false.
    m_periodsRead = true;
    t->clearContents();
    t->setRowCount(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QCOM_CompareAnalyzeItem &r = *items.at(i);
        t->setRowHeight(i, 30);
        // Each rebuilt row gets a new box, so it is connected anew. Using clicked means that ticks
        // set by the quick pick or by select-all do not cause a recount for every row.
        connect(m_checks.addBox(i), &QCheckBox::clicked, this, &holderCompareFormIO_Analyze::doRecalculateTotal);
        t->setItem(i, 1, comparepage::centredCell(r.currentAnalyzeDate));
        // The total is always a figure; the other columns show "--" where a figure is missing.
        t->setItem(i, 2, comparepage::figureCell(formatThousands(r.totalAccountCount, 0)));
        // Only the counts and the average holding get digit grouping; the ratios and the close
        // price are shown as they were read.
        t->setItem(i, 3, comparepage::figureCell(grouped(r.avgHoldingCount)));
        t->setItem(i, 4, comparepage::figureCell(grouped(r.organizationAccountCount)));
        t->setItem(i, 5, comparepage::figureCell(r.organizationHoldingRatio));
        t->setItem(i, 6, comparepage::figureCell(grouped(r.naturalPersonAccountCount)));
        t->setItem(i, 7, comparepage::figureCell(r.naturalPersonHoldingRatio));
        t->setItem(i, 8, comparepage::figureCell(r.closePrice));
    }
    // Safe for the cells, which hold their own texts; r was used only within the loop.
    qDeleteAll(items);
    // The quick pick applies to the new rows; checks made by hand are gone.
    selectCbxDateRange();
    LOG_END("Return:%d", t->rowCount());
}

// Gate for the compare, link and export buttons. After one good reading it returns true at once;
// otherwise it tries the dates again and, if they can be read, the chart and the table. False
// means that the click should end there, without a complaint about missing ticks.
bool holderCompareFormIO_Analyze::periodsShown()
{
    if (!m_periodsRead && m_kit->readDatesIfUnread())
        changeValueAndChart();
    return m_periodsRead;
}

void holderCompareFormIO_Analyze::selectCbxDateRange()
{
    // No periods were read: nothing to pick from, and no count of none.
    if (!m_periodsRead)
        return;
    // Today's date is taken anew at each pick, so a program left open overnight does not pick by
    // yesterday's date.
    m_selectedCount = m_checks.applyQuickPick(cbxRangeInfo->currentIndex(), QDate::currentDate());
}

void holderCompareFormIO_Analyze::doRecalculateTotal()
{
    m_selectedCount = m_checks.recount();
}

void holderCompareFormIO_Analyze::selectAllData(bool checkState)
{
    // Without periods there is nothing to tick, so the unread state is shown again and the count
    // is left alone.
    if (!m_periodsRead) {
        m_checks.showUnread();
        return;
    }
    m_selectedCount = m_checks.checkAll(checkState);
}

// Both the chart and the table depend on the range. Ticks made by hand do not survive this, since
// the table is rebuilt when the reading works.
void holderCompareFormIO_Analyze::changeValueAndChart()
{
    // The range bar has refused a first date after the last one already.
    m_kit->requestChart();
    showCompareAnalyzeList();
}

// The page keeps no price mode of its own: the table and the chart both ask the kit for
// priceMode() when they read, so the two cannot differ in what they ask for.
void holderCompareFormIO_Analyze::on_rdoNoRepairQuities_clicked()
{
    m_kit->setPriceMode(dbholderCompare::PriceUnadjusted);
}

void holderCompareFormIO_Analyze::on_rdoBefRepairQuities_clicked()
{
    m_kit->setPriceMode(dbholderCompare::PriceForward);
}

void holderCompareFormIO_Analyze::on_rdoAftRepairQuities_clicked()
{
    m_kit->setPriceMode(dbholderCompare::PriceBackward);
}

void holderCompareFormIO_Analyze::on_rdoNoShowDatas_clicked()
{
    m_kit->showLabels(false);
}

void holderCompareFormIO_Analyze::on_rdoShowDatas_clicked()
{
    m_kit->showLabels(true);
}

// The holder class changes only the chart. The table shows both classes side by side, so it is not
// rebuilt and its ticks stay.
void holderCompareFormIO_Analyze::typeChangedSlot()
{
    m_kit->requestChart();
}

void holderCompareFormIO_Analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_kit->chartPageLoaded();
}

void holderCompareFormIO_Analyze::on_axWidget_ProgressChange(int a, int b)
{
    m_kit->chartPageProgress(a, b);
}

QString holderCompareFormIO_Analyze::chartScript() const
{
    return m_kit->lastScript();
}

// Uses getRangeData, a different query from the table's, with the same range and price mode from
// the kit. The rows are owned here and freed once the chart option has been built from them.
void holderCompareFormIO_Analyze::buildLineChart()
{
    LOG_START("%s", "");
    const QString from = m_kit->dateFrom();
    const QString to = m_kit->dateTo();
    const QList<QCOM_RangeDataItem *> rows = m_db->getRangeData(from, to, m_kit->priceMode());
    m_kit->draw(comparecharts::trendChartOption(rows, from, to, cbxSelectType->currentText(), m_kit->labelsShown()));
    qDeleteAll(rows);
    LOG_END("%s", "");
}

// Bundles the two checks on whether periods can be compared, one for a pair of dates and one for a
// list. Both capture this, so they are valid only while the page lives.
rangechart::ComparableChecks holderCompareFormIO_Analyze::comparable() const
{
    return {[this](const QString &first, const QString &second) { return m_db->checkCompareFilesType(first, second); },
            [this](const QStringList &dates) { return m_db->checkMultiCompareFilesType(dates); }};
}

void holderCompareFormIO_Analyze::on_btnMultiCompare_clicked()
{
    LOG_START("%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析--一键对比"));
    // Asked before the ticks are read, so that a table that could not be read is not taken for one
    // where nothing was ticked.
    if (!periodsShown()) {
        LOG_END("%s", "periods not read");
        return;
    }
    // Read at each click, since ticks change by hand, by the quick pick, by select-all and when
    // the table is rebuilt.
    m_checkedDates = m_checks.checked();
    rangechart::compareChecked(this, m_tabWidget, m_checkedDates, QString(), comparable());
    LOG_END("%s", "");
}

// Takes the same path as the compare button, with the same ticks and checks, but hands them to
// linkChecked.
void holderCompareFormIO_Analyze::on_btnMultiCompareLinkRelative_clicked()
{
    LOG_START("%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析--一键环比"));
    if (!periodsShown()) {
        LOG_END("%s", "periods not read");
        return;
    }
    m_checkedDates = m_checks.checked();
    rangechart::linkChecked(this, m_tabWidget, m_checkedDates, QString(), comparable());
    LOG_END("%s", "");
}

void holderCompareFormIO_Analyze::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    ClickRecorder click(QStringLiteral("股东对比分析--导出Excel"));
    if (!periodsShown())
        return;
    m_checkedDates = m_checks.checked();
    // Also protects first() and last() below, which must not be called on an empty list.
    if (m_checkedDates.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    // Relies on the ticked dates coming newest first, as the table lists them: 20240331, 20231231,
    // 20230930 give 20240331 as newest and 20230930 as oldest. With a single tick both are the
    // same date.
    m_newestChecked = m_checkedDates.first();
    m_oldestChecked = m_checkedDates.last();
    // The first export starts in the Documents folder, later ones in the folder chosen last.
    const QString caption = m_db->getFileUrl(QStringLiteral("1")).isEmpty() ? QStringLiteral("导出股东分组统计信息文件")
                                                                            : QStringLiteral("导出股东分期统计信息文件");
    QTableWidget *t = twCompareList;
    const int last = t->columnCount() - 1;
    // The total is the number of all rows, not of the ticked ones, because the loop steps on every
    // row: with 3 of 10 ticked, the steps still run from 1 to 10. The callback holds t and last by
    // reference and may run only during this call.
    rangechart::exportWithProgress(
        this, progressBar, caption, defaultExportFileName(m_oldestChecked, m_newestChecked), t->rowCount(),
        [&](const QString &path, const std::function<void(int)> &step) {
            // The ticked rows as the table shows them, newest first; the tick column is not exported.
            QList<QStringList> rows;
            for (int i = 0; i < t->rowCount(); ++i) {
                step(i + 1);
                // The cast gives null for a row whose first cell holds no tick box; such a row is
                // left out.
                if (QCheckBox *box = qobject_cast<QCheckBox *>(t->cellWidget(i, 0)); box && box->isChecked())
                    rows << rangechart::shownRow(t, i, 1, last);
            }
            const QString sheet = m_oldestChecked + QStringLiteral("期~") + m_newestChecked + QStringLiteral("期 对比分析");
            return excelexport::writeShownTableWorkbook(path, sheet, rangechart::shownHeaders(t, 1, last),
                                                        {12.71, 15.71, 18.71, 14.71, 15.71, 14.71, 15.71, 12.71}, rows);
        });
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}

void holderCompareFormIO_Analyze::on_btnAccountAvgAnalyze_clicked()
{
    // The new tab needs a tab widget to go into; without one the click does nothing.
    if (!m_tabWidget)
        return;
    // Used both for opening the tab and as its tool tip, so the two always match. The lambda makes
    // the page only when it is called, and a null result skips the tool tip.
    const QString title = QStringLiteral("户均持股分析");
    // An open tab is brought forward; one made while its readings failed is made anew.
    QWidget *page = openOrReuseTab(m_tabWidget, title, [this]() -> QWidget * { return new avgCountPerAccountFormIO(m_tabWidget); });
    if (page)
        m_tabWidget->setTabToolTip(m_tabWidget->indexOf(page), title);
}
